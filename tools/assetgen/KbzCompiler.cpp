/*
 * Compiles a character's XML text into the engine's character data. Compiler::Run parses the
 * document, hands each top-level element to the method for its kind, and joins shapes to their hit
 * boxes at the end. Names become indices into the lists built so far, so an element must come
 * after those it refers to, apart from a shape's hit box. Each method first refuses unknown
 * attributes, then reads values over defaults, and problems go to the value reader's Fail or
 * BadValue.
 */
#include "KbzCompiler.h"

#include "KbzText.h"

#include "engine/graphics/sprites/XmlValueReader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <set>

namespace assetgen {
namespace {

using namespace vek;

// Good for one Run, which moves the finished data out. It keeps only a view of the XML, so the
// caller's text must outlive it.
class Compiler
{
public:
    Compiler(std::string_view xml, const std::string& label) : m_values(xml, label), m_xml(xml) {}

    RigidCharacterData Run()
    {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(m_xml.data(), m_xml.size());
        if (!parsed)
            m_values.Fail(parsed.offset, std::string("bad XML: ") + parsed.description());
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "Character")
            m_values.Fail(root.offset_debug(), "root element must be Character");
        Allow(root, {"Version", "Bounds"});
        // A missing Version counts as 1; anything above 1 is refused.
        if (m_values.Int(root, "Version").value_or(1) > 1)
            m_values.Fail(root.offset_debug(), "unsupported Version");
        if (root.attribute("Bounds")) {
            const std::vector<float> values = Floats(root, "Bounds", ',');
            // Bounds may be left out, but when given it must hold exactly four numbers, so that
            // the copy fills the array without overrunning it.
            if (values.size() != 4)
                m_values.BadValue(root, "Bounds");
            std::copy(values.begin(), values.end(), m_data.designBounds.begin());
        }
        // Document order matters here. Index searches only what has already been read, so bones
        // must stand before the shapes, hit boxes and emitters on them, and a clip after
        // everything its tracks move. Nodes that are not elements are ignored.
        for (const pugi::xml_node node : root.children()) {
            const std::string_view name = node.name();
            if (name == "Bone")
                Bone(node);
            else if (name == "Shape")
                Shape(node);
            else if (name == "HitBox")
                HitBox(node);
            else if (name == "Emitter")
                Emitter(node);
            else if (name == "Clip")
                Clip(node);
            else if (node.type() == pugi::node_element)
                m_values.Fail(node.offset_debug(), "unknown element '" + std::string(name) + "'");
        }
        // Shapes name hit boxes that may come after them.
        for (size_t i = 0; i < m_shapeHitBoxes.size(); ++i)
            if (m_shapeHitBoxes[i])
                m_data.shapes[i].hitBox =
                    static_cast<int16_t>(Index(m_shapeHitBoxes[i], "HitBox", m_data.hitBoxes, "hit box"));
        return std::move(m_data);
    }

private:
    // Refuses attributes outside the list. Without it a misspelt optional attribute would silently
    // fall back to its default.
    void Allow(const pugi::xml_node& node, std::initializer_list<const char*> names) const
    {
        for (const pugi::xml_attribute a : node.attributes()) {
            bool known = false;
            for (const char* name : names)
                known = known || std::string_view(a.name()) == name;
            if (!known)
                m_values.Fail(node.offset_debug(), "unknown attribute '" + std::string(a.name()) + "' of " +
                                                       node.name());
        }
    }
    // Checks that the attribute is there, not that it has text: an empty value passes.
    std::string Required(const pugi::xml_node& node, const char* name) const
    {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a)
            m_values.Fail(node.offset_debug(), std::string(node.name()) + " without " + name);
        return a.value();
    }
    // Reads a separated list of any length; callers check the count. With a space as separator,
    // the empty parts between repeated spaces are skipped; with a comma, an empty part still goes
    // to ToFloat, so a gap in the list is not passed over.
    std::vector<float> Floats(const pugi::xml_node& node, const char* name, char separator) const
    {
        std::vector<float> values;
        for (const std::string_view part : XmlValueReader::Split(XmlValueReader::Trim(node.attribute(name).value()),
                                                                 separator)) {
            if (XmlValueReader::Trim(part).empty() && separator == ' ')
                continue;
            const std::optional<float> value = XmlValueReader::ToFloat(part);
            if (!value)
                m_values.BadValue(node, name);
            values.push_back(*value);
        }
        return values;
    }
    template <typename Item>
    size_t Index(const pugi::xml_node& node, const char* attribute, const std::vector<Item>& items,
                 const char* what) const
    {
        // Finds the item by exact name in a linear search. If two items share a name the first
        // wins, and the later one cannot be referred to.
        const std::string name = Required(node, attribute);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name)
                return i;
        // Relies on Fail not returning, as there is no index to give back.
        m_values.Fail(node.offset_debug(), std::string("unknown ") + what + " '" + name + "'");
    }
    // X, Y, Rotation (degrees), ScaleX, ScaleY over the defaults; the rotation in degrees too.
    CharacterPose Pose(const pugi::xml_node& node, CharacterPose pose, float& degrees) const
    {
        // Attributes left out keep the value of the pose passed in: the default pose for bones,
        // shapes and emitters, the bone's rest for track keys. Likewise, degrees is written only
        // when Rotation is present, so the caller must set it first.
        pose.x = m_values.Float(node, "X").value_or(pose.x);
        pose.y = m_values.Float(node, "Y").value_or(pose.y);
        if (const std::optional<float> rotation = m_values.Float(node, "Rotation")) {
            degrees = *rotation;
            pose.rotation = DegreesToRadians(degrees);
        }
        pose.scaleX = m_values.Float(node, "ScaleX").value_or(pose.scaleX);
        pose.scaleY = m_values.Float(node, "ScaleY").value_or(pose.scaleY);
        return pose;
    }

    // The bone joins the list only after its parent is looked up, so it cannot be its own parent,
    // and a parent's index is always below the child's. That rules out cycles.
    void Bone(const pugi::xml_node& node)
    {
        Allow(node, {"Name", "Parent", "X", "Y", "Rotation", "ScaleX", "ScaleY"});
        CharacterBone bone;
        bone.name = Required(node, "Name");
        if (node.attribute("Parent")) {
            const size_t parent = Index(node, "Parent", m_data.bones, "bone");
            bone.parent = static_cast<int16_t>(parent);
        }
        float degrees = 0.0f;
        bone.rest = Pose(node, {}, degrees);
        // Runs parallel to the bone list. The rest angle is kept in degrees because BoneTrack
        // compares turns in degrees, while the pose holds radians.
        m_restDegrees.push_back(degrees);
        m_data.bones.push_back(std::move(bone));
    }

    void Shape(const pugi::xml_node& node)
    {
        Allow(node, {"Name", "Bone", "Texture", "Src", "X", "Y", "Rotation", "ScaleX", "ScaleY", "Size", "Pivot",
                     "HitBox", "DrawOrder", "Color", "Hidden"});
        CharacterShape shape;
        shape.name = Required(node, "Name");
        shape.bone = static_cast<uint16_t>(Index(node, "Bone", m_data.bones, "bone"));
        shape.texture = node.attribute("Texture").value();
        if (node.attribute("Src")) {
            const std::vector<float> src = Floats(node, "Src", ',');
            // Src is optional, but when given it needs all four numbers.
            if (src.size() != 4)
                m_values.BadValue(node, "Src");
            shape.source = {src[0], src[1], src[2], src[3]};
        }
        float degrees = 0.0f;
        shape.placement = Pose(node, {}, degrees);
        shape.size = m_values.Vector(node, "Size").value_or(fpVector2());
        shape.pivot = m_values.Vector(node, "Pivot").value_or(fpVector2());
        // A DrawOrder left out is stored as -1, the same value that visibility keys use for
        // theirs.
        shape.drawOrder = static_cast<int16_t>(m_values.Int(node, "DrawOrder").value_or(-1));
        shape.color = Color(node);
        shape.flags = m_values.Bool(node, "Hidden").value_or(false) ? CharacterShape::kHiddenAtRest : 0;
        // One entry per shape, a null node when it names no hit box, so that positions match the
        // shape list when Run resolves them. The handles point into the document that Run holds,
        // so they are good only until it returns.
        m_shapeHitBoxes.push_back(node.attribute("HitBox") ? node : pugi::xml_node());
        m_data.shapes.push_back(std::move(shape));
    }

    // #RRGGBB[AA] exactly, or r,g,b[,a] floats packed truncating.
    uint32_t Color(const pugi::xml_node& node) const
    {
        const std::string_view text = XmlValueReader::Trim(node.attribute("Color").value());
        // A missing or blank Color means opaque white.
        if (text.empty())
            return 0xFFFFFFFFu;
        if (text.starts_with('#') && (text.size() == 7 || text.size() == 9)) {
            // Red goes to the lowest byte and alpha to the highest, which starts as 0xFF for the
            // form without alpha. "#FF8000" puts FF in bits 0 to 7, 80 in bits 8 to 15 and 00 in
            // bits 16 to 23, giving 0xFF0080FF.
            uint32_t packed = 0xFF000000u;
            for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
                unsigned byte = 0;
                const char* first = text.data() + 1 + i * 2;
                const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
                // from_chars stops quietly at the first character that is no hex digit, so "1G"
                // would read as 1; checking the end makes sure both digits were used.
                if (error != std::errc() || end != first + 2)
                    m_values.BadValue(node, "Color");
                // Clears the byte before setting it, as an alpha pair has to replace the 0xFF put
                // there at the start.
                packed = (packed & ~(0xFFu << (8 * i))) | (byte << (8 * i));
            }
            return packed;
        }
        return PackColor(*m_values.Colour(node, "Color"));
    }

    void HitBox(const pugi::xml_node& node)
    {
        Allow(node, {"Name", "Bone", "AlwaysActive", "Points"});
        CharacterHitBox box;
        box.name = Required(node, "Name");
        box.bone = static_cast<uint16_t>(Index(node, "Bone", m_data.bones, "bone"));
        // The flag shares the field with the bone index, so it is added after the index is stored,
        // and readers must mask it off to get the bone.
        if (m_values.Bool(node, "AlwaysActive").value_or(false))
            box.bone |= CharacterHitBox::kAlwaysActive;
        Required(node, "Points");
        // Points are "x,y" pairs parted by spaces: "0,0 10,0 10,20" gives three. Repeated spaces
        // are skipped, and a pair without exactly two numbers is refused.
        for (const std::string_view pair : XmlValueReader::Split(XmlValueReader::Trim(node.attribute("Points").value()), ' ')) {
            if (pair.empty())
                continue;
            const std::vector<std::string_view> xy = XmlValueReader::Split(pair, ',');
            const std::optional<float> x = xy.size() == 2 ? XmlValueReader::ToFloat(xy[0]) : std::nullopt;
            const std::optional<float> y = xy.size() == 2 ? XmlValueReader::ToFloat(xy[1]) : std::nullopt;
            if (!x || !y)
                m_values.BadValue(node, "Points");
            box.points.push_back({*x, *y});
        }
        m_data.hitBoxes.push_back(std::move(box));
    }

    void Emitter(const pugi::xml_node& node)
    {
        Allow(node, {"Name", "Bone", "X", "Y", "Rotation", "ScaleX", "ScaleY", "Matrix"});
        CharacterEmitterPoint point;
        point.name = Required(node, "Name");
        point.bone = static_cast<uint16_t>(Index(node, "Bone", m_data.bones, "bone"));
        // Matrix takes the place of the pose attributes: when it is present, X, Y, Rotation and
        // the scales are accepted but not read. Otherwise the matrix is built from the pose.
        if (node.attribute("Matrix")) {
            const std::vector<float> values = Floats(node, "Matrix", ' ');
            // Exactly twelve numbers, copied in the order they are written.
            if (values.size() != 12)
                m_values.BadValue(node, "Matrix");
            std::copy(values.begin(), values.end(), point.transform.begin());
        } else {
            float degrees = 0.0f;
            point.transform = EmitterMatrix(Pose(node, {}, degrees));
        }
        for (const pugi::xml_node property : node.children()) {
            if (std::string_view(property.name()) != "Property")
                m_values.Fail(property.offset_debug(), "unknown element '" + std::string(property.name()) + "'");
            Allow(property, {"Key", "Value"});
            // A property needs a Key, but a missing Value is stored as empty text. Order and
            // repeated keys are kept.
            point.properties.emplace_back(Required(property, "Key"), property.attribute("Value").value());
        }
        m_data.emitters.push_back(std::move(point));
    }

    // Gathers the tracks and markers of one animation. Its tracks look up bones, shapes and
    // emitters in the lists as they stand now, so a target defined after the clip is reported as
    // unknown.
    void Clip(const pugi::xml_node& node)
    {
        Allow(node, {"Name", "Duration"});
        CharacterClip clip;
        clip.name = Required(node, "Name");
        // A missing Duration stops here, before its value is dereferenced below.
        Required(node, "Duration");
        clip.duration = *m_values.Float(node, "Duration");
        for (const pugi::xml_node child : node.children()) {
            const std::string_view name = child.name();
            if (name == "BoneTrack")
                clip.boneTracks.push_back(BoneTrack(child));
            else if (name == "ShapeTrack")
                clip.shapeTracks.push_back(VisibilityTrack(child, "Shape", m_data.shapes, "shape", true));
            else if (name == "EmitterTrack")
                clip.emitterTracks.push_back(VisibilityTrack(child, "Emitter", m_data.emitters, "emitter", false));
            else if (name == "Marker") {
                // A marker without Time sits at 0, but one without a Name is refused.
                Allow(child, {"Time", "Name"});
                clip.markers.push_back({m_values.Float(child, "Time").value_or(0.0f), Required(child, "Name")});
            } else if (child.type() == pugi::node_element)
                m_values.Fail(child.offset_debug(), "unknown element '" + std::string(name) + "'");
        }
        m_data.clips.push_back(std::move(clip));
    }

    // Returns the keys in document order, which BoneTrack depends on, since it measures each
    // rotation against the key before.
    std::vector<pugi::xml_node> Keys(const pugi::xml_node& track) const
    {
        std::vector<pugi::xml_node> keys;
        for (const pugi::xml_node key : track.children()) {
            if (std::string_view(key.name()) != "Key")
                m_values.Fail(key.offset_debug(), "unknown element '" + std::string(key.name()) + "'");
            keys.push_back(key);
        }
        return keys;
    }

    // Reads the keys of one bone and unrolls their rotations into a continuous run of angles, so
    // that playing from key to key takes the short way round.
    CharacterTrack<BoneKey> BoneTrack(const pugi::xml_node& node)
    {
        Allow(node, {"Bone"});
        CharacterTrack<BoneKey> track;
        track.target = static_cast<uint16_t>(Index(node, "Bone", m_data.bones, "bone"));
        float previous = m_restDegrees[track.target];
        bool first = true;
        for (const pugi::xml_node keyNode : Keys(node)) {
            Allow(keyNode, {"Time", "Interp", "X", "Y", "Rotation", "ScaleX", "ScaleY"});
            BoneKey key;
            key.time = m_values.Float(keyNode, "Time").value_or(0.0f);
            // Only "step" changes the interpolation; "linear" and a missing Interp both leave the
            // key's default.
            const std::string_view interp = keyNode.attribute("Interp").value();
            if (interp == "step")
                key.interp = kCharacterKeyStep;
            else if (!interp.empty() && interp != "linear")
                m_values.Fail(keyNode.offset_debug(), "bad Interp '" + std::string(interp) + "'");
            float degrees = m_restDegrees[track.target];
            // Values a key leaves out come from the bone's rest pose, not from the key before. A
            // key with only X returns Y, rotation and scale to rest.
            key.pose = Pose(keyNode, m_data.bones[track.target].rest, degrees);
            // Rotation is linear without wrap, so each key takes the turn nearest to the one before.
            if (!first && keyNode.attribute("Rotation")) {
                // After a key at 170, one at -170 differs by -340 and becomes 190, a turn of 20
                // degrees forward instead of 340 back. A difference of exactly 180 either way is
                // left as written.
                while (degrees - previous > 180.0f)
                    degrees -= 360.0f;
                while (degrees - previous < -180.0f)
                    degrees += 360.0f;
                key.pose.rotation = DegreesToRadians(degrees);
            }
            // Keeps the unrolled angle, not the written one, so turns add up over the track: 170,
            // -170, 0 are stored as 170, 190, 360.
            previous = degrees;
            first = false;
            track.keys.push_back(key);
        }
        return track;
    }

    // Serves both shape and emitter tracks, which differ in the list searched and in whether a key
    // may carry DrawOrder. For emitters that attribute is refused, so their draw order stays at
    // -1. A key without Visible shows its target.
    template <typename Item>
    CharacterTrack<VisibilityKey> VisibilityTrack(const pugi::xml_node& node, const char* attribute,
                                                  const std::vector<Item>& items, const char* what, bool drawOrder)
    {
        Allow(node, {attribute});
        CharacterTrack<VisibilityKey> track;
        track.target = static_cast<uint16_t>(Index(node, attribute, items, what));
        for (const pugi::xml_node keyNode : Keys(node)) {
            if (drawOrder)
                Allow(keyNode, {"Time", "Visible", "DrawOrder"});
            else
                Allow(keyNode, {"Time", "Visible"});
            VisibilityKey key;
            key.time = m_values.Float(keyNode, "Time").value_or(0.0f);
            key.visible = m_values.Bool(keyNode, "Visible").value_or(true);
            key.drawOrder = static_cast<int16_t>(m_values.Int(keyNode, "DrawOrder").value_or(-1));
            track.keys.push_back(key);
        }
        return track;
    }

    XmlValueReader m_values;
    std::string_view m_xml;
    RigidCharacterData m_data;
    std::vector<float> m_restDegrees;
    std::vector<pugi::xml_node> m_shapeHitBoxes;
};

} // namespace

// Each call gets its own Compiler, so no bones or names carry over from one character to the next.
vek::RigidCharacterData CompileCharacter(std::string_view xml, const std::string& label)
{
    return Compiler(xml, label).Run();
}

} // namespace assetgen
