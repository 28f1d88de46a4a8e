/*
 * Turns the XML text of a sprite set into shared, read-only node trees, and the text of an atlas
 * list into page names. Read first indexes the top-level sprites by name and then builds them in
 * file order, so a Use may refer to a sprite further down. BuildSprite caches finished trees and
 * guards the recursion, BuildNode reads one element with its children, and BuildUse clones the
 * root of a finished sprite. The node and key totals, the use stack and the names already warned
 * about belong to the whole set, so one parser object serves a single Read. A hard error throws
 * and abandons the entire set.
 */
#include "engine/graphics/sprites/SpriteSetReader.h"

#include "engine/graphics/sprites/XmlValueReader.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>

namespace vek {
namespace {

// Highest Version value that Read accepts; a set without the attribute counts as version 1.
constexpr int32_t kReaderVersion = 1;
// Last fallback for playback speed: a node without FrameRate takes its parent's, a top-level
// sprite takes the root element's, and the root element takes this.
constexpr float kDefaultFrameRate = 30.0f;

// The attributes each element knows; anything else is warned about once.
const std::set<std::string_view>& KnownAttributes(std::string_view element)
{
    // The sets are function statics, so the returned reference stays valid and the views in them
    // point at string literals. A new attribute must be listed here as well as read in the parser,
    // or it works but is logged as unknown.
    static const std::set<std::string_view> root{"Version", "FrameRate"};
    static const std::set<std::string_view> node{"Name",       "Frames", "FrameRate", "Loop",
                                                 "ShowFrames", "Image",  "Pivot",     "ImageScale",
                                                 "Blend",      "Use",    "At",        "Tint"};
    static const std::set<std::string_view> animation{"Name", "Range"};
    static const std::set<std::string_view> shape{"Name", "Type", "Points", "Rect", "Color", "Range"};
    static const std::set<std::string_view> key{"Frame",    "X",     "Y",       "Z",     "ScaleX", "ScaleY",
                                                "Rotation", "Color", "Visible", "Image", "Tween"};
    // An element without a list gets the empty set, so each of its attributes would be reported.
    static const std::set<std::string_view> none;
    if (element == "SpriteSet")
        return root;
    if (element == "Sprite" || element == "Node")
        return node;
    if (element == "Animation")
        return animation;
    if (element == "Shape")
        return shape;
    if (element == "Key")
        return key;
    return none;
}

// Holds the state of one parse. It keeps a view of the text and references to the label and
// resolver, so it must not outlive the arguments of ReadSpriteSet.
class SpriteSetParser
{
public:
    SpriteSetParser(std::string_view text, const std::string& label, const SpriteTextureResolver& resolve)
        : m_text(text), m_label(label), m_resolve(resolve), m_values(text, label)
    {
    }

    // Works in two passes over the top-level elements: the first checks and records names, the
    // second builds. The XML document is local to this method, and m_sources holds handles into
    // it, so all building has to finish before it returns.
    SpriteSetData Read()
    {
        if (m_text.size() > SpriteSetLimits::kMaxFileSize)
            m_values.Fail(0, "file size exceeds limit " + std::to_string(SpriteSetLimits::kMaxFileSize));
        pugi::xml_document document;
        // load_buffer parses a copy of the text, which leaves m_text untouched for LineOf to count
        // line breaks in.
        const pugi::xml_parse_result parsed = document.load_buffer(m_text.data(), m_text.size());
        if (!parsed)
            m_values.Fail(parsed.offset, std::string("XML parse error: ") + parsed.description());
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "SpriteSet")
            m_values.Fail(root.offset_debug(), "root element must be SpriteSet");
        CheckAttributes(root);
        // A missing attribute gives an empty optional and so the default, while a malformed one
        // has already thrown inside the value reader.
        const int32_t version = m_values.Int(root, "Version").value_or(1);
        if (version > kReaderVersion)
            m_values.Fail(root.offset_debug(), "unsupported version " + std::to_string(version));
        // Must be set before the second pass, since BuildSprite hands it to each sprite as the
        // inherited frame rate.
        m_setFrameRate = m_values.PositiveFloat(root, "FrameRate").value_or(kDefaultFrameRate);
        for (const pugi::xml_node child : root.children()) {
            // Comments and other non-element nodes are skipped without a warning.
            if (child.type() != pugi::node_element)
                continue;
            if (std::string_view(child.name()) != "Sprite") {
                WarnUnknown(child.name(), child.offset_debug());
                continue;
            }
            const std::string name = child.attribute("Name").value();
            if (name.empty())
                m_values.Fail(child.offset_debug(), "Sprite without Name");
            // emplace refuses a name that is already present, so the second of two equal names is
            // an error instead of replacing the first.
            if (!m_sources.emplace(name, child).second)
                m_values.Fail(child.offset_debug(), "duplicate sprite name '" + name + "'");
            if (m_order.size() >= SpriteSetLimits::kMaxSprites)
                m_values.Fail(child.offset_debug(),
                              "sprites exceeds limit " + std::to_string(SpriteSetLimits::kMaxSprites));
            // The map has no useful order, so file order is kept here for the build pass.
            m_order.push_back(name);
        }
        SpriteSetData data;
        for (const std::string& name : m_order) {
            // The index is taken before the push, so the first sprite maps to 0 and byName stays
            // in step with the vector.
            data.byName.emplace(name, data.sprites.size());
            // A sprite that an earlier one pulled in through Use comes back from the cache here,
            // so it still lands at its own place in file order.
            data.sprites.push_back(BuildSprite(name, m_sources.at(name).offset_debug()));
        }
        return data;
    }

private:
    void WarnUnknown(const std::string& name, ptrdiff_t offset)
    {
        // Keyed by the name alone, so an unknown name is logged once per set, at its first
        // occurrence, even if it later turns up on a different element.
        if (m_warned.insert(name).second)
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            m_label + ":" + std::to_string(m_values.LineOf(offset)) + ": unknown name '" +
                                name + "' ignored");
    }

    void CheckAttributes(const pugi::xml_node& node)
    {
        const auto& known = KnownAttributes(node.name());
        for (const pugi::xml_attribute attribute : node.attributes())
            if (!known.contains(attribute.name()))
                WarnUnknown(attribute.name(), node.offset_debug());
    }

    // Reads the Name attribute and enforces the length limit in bytes. A missing attribute gives
    // an empty string; whether that is an error is left to the caller.
    std::string Name(const pugi::xml_node& node) const
    {
        const std::string name = node.attribute("Name").value();
        if (name.size() > SpriteSetLimits::kMaxNameLength)
            m_values.Fail(node.offset_debug(),
                          "name exceeds limit " + std::to_string(SpriteSetLimits::kMaxNameLength));
        return name;
    }

    // Resolves an image name to a texture. An unknown image does not stop the load: the empty
    // texture is returned, and the warning appears only for the first use of that name.
    Texture Image(const pugi::xml_node& node, const char* attribute)
    {
        const std::string name = node.attribute(attribute).value();
        Texture texture = m_resolve(name);
        if (texture.IsEmpty() && m_unknownImages.insert(name).second)
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            "Sprite set '" + m_label + "': unknown image '" + name + "' (first at line " +
                                std::to_string(m_values.LineOf(node.offset_debug())) + ")");
        return texture;
    }

    void CountNode(const pugi::xml_node& node, size_t count = 1)
    {
        // The count is added before the test, which cannot overflow: the old total is within the
        // limit, and a copy adds no more than a total that already passed. Going over the limit
        // throws, so the excess is not carried on.
        m_nodeCount += count;
        if (m_nodeCount > SpriteSetLimits::kMaxNodes)
            m_values.Fail(node.offset_debug(),
                          "nodes exceeds limit " + std::to_string(SpriteSetLimits::kMaxNodes));
    }

    // Same scheme as CountNode for keys, counting written keys, the default key of a node without
    // any, and the root keys that a Use duplicates.
    void CountKeys(const pugi::xml_node& node, size_t count)
    {
        m_keyCount += count;
        if (m_keyCount > SpriteSetLimits::kMaxKeys)
            m_values.Fail(node.offset_debug(),
                          "keys exceeds limit " + std::to_string(SpriteSetLimits::kMaxKeys));
    }

    // Returns the finished tree of a named sprite, building it on first request. The name must be
    // in m_sources. The offset is that of the element asking for it, so errors about a cycle or
    // depth point at the Use and not at its target.
    std::shared_ptr<const SpriteNodeDefinition> BuildSprite(const std::string& name, ptrdiff_t useOffset)
    {
        // The cache is consulted first, so a sprite used many times is built once and a finished
        // sprite skips the cycle and depth tests.
        if (const auto it = m_built.find(name); it != m_built.end())
            return it->second;
        // A name still on the stack is being built further up, so using it again would recurse
        // without end. The message starts at that name and omits earlier entries: with X, A, B on
        // the stack and A requested, it reads "A -> B -> A".
        if (std::find(m_useStack.begin(), m_useStack.end(), name) != m_useStack.end()) {
            std::string cycle;
            for (auto it = std::find(m_useStack.begin(), m_useStack.end(), name); it != m_useStack.end();
                 ++it)
                cycle += *it + " -> ";
            m_values.Fail(useOffset, "Use cycle: " + cycle + name);
        }
        // The outermost sprite takes a stack entry too, so with a limit of 8 a chain of eight
        // sprites passes and a ninth is refused.
        if (static_cast<int32_t>(m_useStack.size()) >= SpriteSetLimits::kMaxUseDepth)
            m_values.Fail(useOffset,
                          "Use depth exceeds limit " + std::to_string(SpriteSetLimits::kMaxUseDepth));
        m_useStack.push_back(name);
        const size_t nodesBefore = m_nodeCount;
        // Depth starts again at 0 for each sprite, so kMaxDepth bounds the nesting written inside
        // one sprite and kMaxUseDepth bounds the chain of references.
        auto sprite = BuildNode(m_sources.at(name), m_setFrameRate, 0, true);
        // Has to be stored before returning, because BuildUse looks it up right after this call.
        m_treeSizes[name] = m_nodeCount - nodesBefore;
        // Skipped when BuildNode throws, which does no harm because the exception ends the whole
        // parse.
        m_useStack.pop_back();
        m_built.emplace(name, sprite);
        return sprite;
    }

    // Builds one Sprite or Node element and, recursively, its children. The order matters: keys
    // give the default frame count, the frame count bounds keys and animations, and the frame rate
    // must be known before children inherit it.
    std::shared_ptr<const SpriteNodeDefinition> BuildNode(const pugi::xml_node& source, float parentFrameRate,
                                                          int32_t depth, bool topLevel)
    {
        if (depth >= SpriteSetLimits::kMaxDepth)
            m_values.Fail(source.offset_debug(),
                          "node depth exceeds limit " + std::to_string(SpriteSetLimits::kMaxDepth));
        CheckAttributes(source);
        // Comes before CountNode because BuildUse counts the copied tree itself, root included;
        // counting here too would charge the root twice.
        if (const pugi::xml_attribute use = source.attribute("Use"))
            return BuildUse(source, use.value());
        CountNode(source);
        auto node = std::make_shared<SpriteNodeDefinition>();
        node->name = Name(source);
        node->frameRate = m_values.PositiveFloat(source, "FrameRate").value_or(parentFrameRate);
        node->loop = m_values.Bool(source, "Loop").value_or(true);
        if (!topLevel)
            ReadShowFrames(source, *node);
        node->pivot = m_values.Vector(source, "Pivot").value_or(fpVector2());
        node->imageScale = m_values.Vector(source, "ImageScale").value_or(fpVector2(1.0f, 1.0f));
        const pugi::xml_attribute blend = source.attribute("Blend");
        // A missing Blend means alpha; any value other than the two names is an error, with case
        // taken into account.
        if (blend && std::string_view(blend.value()) != "alpha" &&
            std::string_view(blend.value()) != "additive")
            m_values.BadValue(source, "Blend");
        node->additive = blend && std::string_view(blend.value()) == "additive";
        // Without the attribute the resolver is not asked, so a node with no picture of its own
        // causes no warning.
        const Texture image = source.attribute("Image") ? Image(source, "Image") : Texture();

        ReadKeys(source, *node, image);
        const std::optional<int32_t> frames = m_values.Int(source, "Frames");
        // ReadKeys leaves at least one key, so back() is valid. Keys ascend, so the last one sets
        // the default length: keys at 0 and 12 give 13 frames.
        node->frames = frames.value_or(node->keys.back().frame + 1);
        if (node->frames < 1 || node->frames > SpriteSetLimits::kMaxFrames)
            m_values.Fail(source.offset_debug(), "Frames " + std::to_string(node->frames) + " is not 1.." +
                                                     std::to_string(SpriteSetLimits::kMaxFrames));
        // Rechecks the keys against an explicit Frames, which ReadKeys did not know yet.
        // Frames="10" allows key frames 0 to 9. The values are known to be integers by now, so
        // as_int is enough.
        for (const pugi::xml_node key : source.children("Key"))
            if (const int32_t frame = key.attribute("Frame").as_int(); frame >= node->frames)
                m_values.Fail(key.offset_debug(), "Key frame " + std::to_string(frame) + " outside 0.." +
                                                      std::to_string(node->frames - 1));

        for (const pugi::xml_node child : source.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view kind = child.name();
            if (kind == "Animation")
                ReadAnimation(child, *node);
            else if (kind == "Shape")
                ReadShape(child, *node);
            else if (kind == "Node")
                node->children.push_back(BuildNode(child, node->frameRate, depth + 1, false));
            else if (kind != "Key")
                WarnUnknown(child.name(), child.offset_debug());
        }
        return node;
    }

    // Without the attribute both fields keep what they had, which for a Use copy is the value
    // copied from the original.
    void ReadShowFrames(const pugi::xml_node& source, SpriteNodeDefinition& node) const
    {
        if (const auto range = m_values.Range(source, "ShowFrames")) {
            node.showFirst = range->first;
            node.showLast = range->second;
        }
    }

    // Makes a node from another sprite's root. From the using element it takes Name, ShowFrames,
    // At and Tint; the rest, frame rate included, comes from the original.
    std::shared_ptr<const SpriteNodeDefinition> BuildUse(const pugi::xml_node& source,
                                                         const std::string& used)
    {
        for (const pugi::xml_node child : source.children())
            if (child.type() == pugi::node_element)
                m_values.Fail(source.offset_debug(), "node with Use must not have children");
        if (!m_sources.contains(used))
            m_values.Fail(source.offset_debug(), "Use of unknown sprite '" + used + "'");
        const std::shared_ptr<const SpriteNodeDefinition> original = BuildSprite(used, source.offset_debug());
        // Copies count toward the node limit as if written out.
        CountNode(source, m_treeSizes.at(used));
        CountKeys(source, original->keys.size());
        // Copies the root only. Its child pointers still refer to the original's children, so
        // these must stay unmodified, and the changes below are confined to the copied root's
        // keys.
        auto copy = std::make_shared<SpriteNodeDefinition>(*original);
        copy->name = Name(source);
        ReadShowFrames(source, *copy);
        const fpVector2 at = m_values.Vector(source, "At").value_or(fpVector2());
        const Color4 tint = m_values.Colour(source, "Tint").value_or(Color4White());
        // The offset goes into each key, so a moving sprite keeps its path, only shifted: At="5,2"
        // turns a key at (10, 0) into (15, 2). Tint multiplies per channel, so alpha 0.8 with tint
        // alpha 0.5 becomes 0.4.
        for (SpriteKey& key : copy->keys) {
            key.position = key.position + at;
            key.color = Color4(key.color.r * tint.r, key.color.g * tint.g, key.color.b * tint.b,
                               key.color.a * tint.a);
        }
        return copy;
    }

    // Fills the node's key list, which is never empty afterwards. Each key starts as a copy of the
    // one before, so a Key element states only what changes.
    void ReadKeys(const pugi::xml_node& source, SpriteNodeDefinition& node, const Texture& image)
    {
        SpriteKey previous;
        // The node's own image is the starting value, used by keys until one names another image.
        previous.image = image;
        for (const pugi::xml_node element : source.children("Key")) {
            CheckAttributes(element);
            CountKeys(element, 1);
            // With X="10" at frame 0 and only Y="3" at frame 5, the second key ends up at (10, 3).
            // Tween carries over in the same way.
            SpriteKey key = previous;
            const std::optional<int32_t> frame = m_values.Int(element, "Frame");
            if (!frame)
                m_values.Fail(element.offset_debug(), "Key without Frame");
            if (*frame < 0)
                m_values.Fail(element.offset_debug(), "Key frame " + std::to_string(*frame) + " is negative");
            // Frames must strictly ascend; an equal frame is refused too. The default frame count
            // in BuildNode relies on this order.
            if (!node.keys.empty() && *frame <= node.keys.back().frame)
                m_values.Fail(element.offset_debug(), "Key frames not ascending (" + std::to_string(*frame) +
                                                          " after " + std::to_string(node.keys.back().frame) +
                                                          ")");
            key.frame = *frame;
            key.position.x = m_values.Float(element, "X").value_or(key.position.x);
            key.position.y = m_values.Float(element, "Y").value_or(key.position.y);
            key.z = m_values.Float(element, "Z").value_or(key.z);
            key.scale.x = m_values.Float(element, "ScaleX").value_or(key.scale.x);
            key.scale.y = m_values.Float(element, "ScaleY").value_or(key.scale.y);
            key.rotation = m_values.Float(element, "Rotation").value_or(key.rotation);
            key.color = m_values.Colour(element, "Color").value_or(key.color);
            key.visible = m_values.Bool(element, "Visible").value_or(key.visible);
            if (element.attribute("Image"))
                key.image = Image(element, "Image");
            if (const pugi::xml_attribute tween = element.attribute("Tween")) {
                if (std::string_view(tween.value()) != "linear" && std::string_view(tween.value()) != "none")
                    m_values.BadValue(element, "Tween");
                key.linear = std::string_view(tween.value()) == "linear";
            }
            node.keys.push_back(key);
            previous = key;
        }
        // A node without Key elements gets one default key carrying the node's image, and that key
        // counts toward the limit.
        if (node.keys.empty()) {
            CountKeys(source, 1);
            node.keys.push_back(previous);
        }
    }

    // Needs node.frames to be final, since the range is checked against it. Both ends are
    // inclusive: with 10 frames "0-9" passes, while "5-10" fails because frame 10 does not exist.
    void ReadAnimation(const pugi::xml_node& element, SpriteNodeDefinition& node)
    {
        CheckAttributes(element);
        if (node.animations.size() >= SpriteSetLimits::kMaxAnimations)
            m_values.Fail(element.offset_debug(),
                          "animations exceeds limit " + std::to_string(SpriteSetLimits::kMaxAnimations));
        const std::string name = Name(element);
        const auto range = m_values.Range(element, "Range");
        if (!range)
            m_values.Fail(element.offset_debug(), "Animation '" + name + "' without Range");
        if (range->second >= node.frames)
            m_values.Fail(element.offset_debug(), "Animation '" + name + "' range " +
                                                      std::to_string(range->first) + "-" +
                                                      std::to_string(range->second) + " outside 0.." +
                                                      std::to_string(node.frames - 1));
        // A linear search is enough, as the list is capped at kMaxAnimations.
        for (const SpriteAnimation& other : node.animations)
            if (other.name == name)
                m_values.Fail(element.offset_debug(), "duplicate animation '" + name + "'");
        node.animations.push_back({name, range->first, range->second});
    }

    // Reads a shape from Rect or, without it, from Points; when both are present Rect wins. The
    // type defaults to polygon and decides how many points are needed.
    void ReadShape(const pugi::xml_node& element, SpriteNodeDefinition& node)
    {
        CheckAttributes(element);
        if (node.shapes.size() >= SpriteSetLimits::kMaxShapes)
            m_values.Fail(element.offset_debug(),
                          "shapes exceeds limit " + std::to_string(SpriteSetLimits::kMaxShapes));
        SpriteShape shape;
        shape.name = Name(element);
        const std::string_view type = element.attribute("Type").as_string("polygon");
        static constexpr std::pair<std::string_view, SpriteShapeType> kTypes[] = {
            {"point", kSpriteShapePoint}, {"line", kSpriteShapeLine}, {"polygon", kSpriteShapePolygon}};
        const auto found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                        [&](const auto& entry) { return entry.first == type; });
        if (found == std::end(kTypes))
            m_values.BadValue(element, "Type");
        shape.type = found->second;
        if (element.attribute("Rect")) {
            const std::vector<std::string_view> parts =
                XmlValueReader::Split(element.attribute("Rect").value(), ',');
            float values[4] = {};
            for (size_t i = 0; i < 4; ++i) {
                // A wrong number of parts yields no value on the first pass, so a bad count and a
                // bad number end in the same error.
                const std::optional<float> value =
                    parts.size() == 4 ? XmlValueReader::ToFloat(parts[i]) : std::nullopt;
                if (!value)
                    m_values.BadValue(element, "Rect");
                values[i] = *value;
            }
            const float x = values[0], y = values[1], w = values[2], h = values[3];
            // Turns position and size into corners in order around the rectangle: "10,20,30,40"
            // gives (10,20), (40,20), (40,60), (10,60).
            shape.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else {
            ReadPoints(element, shape);
        }
        const size_t needed = shape.type == kSpriteShapePoint ? 1 : shape.type == kSpriteShapeLine ? 2 : 3;
        // A point takes exactly one position, so a Rect, which yields four, is refused for that
        // type. Lines and polygons may have more than their minimum.
        if (shape.points.size() < needed || (shape.type == kSpriteShapePoint && shape.points.size() != 1))
            m_values.Fail(element.offset_debug(),
                          "Shape '" + shape.name + "' of type " + std::string(type) +
                              (shape.type == kSpriteShapePoint
                                   ? " needs exactly 1 point"
                                   : " needs at least " + std::to_string(needed) + " points"));
        shape.color = m_values.Colour(element, "Color").value_or(Color4White());
        if (const auto range = m_values.Range(element, "Range")) {
            shape.firstFrame = range->first;
            shape.lastFrame = range->second;
        }
        node.shapes.push_back(std::move(shape));
    }

    // Parses pairs such as "0,0 10,0 10,5". pugixml's default options turn line breaks and tabs in
    // attribute values into spaces, so a list may span several lines.
    void ReadPoints(const pugi::xml_node& element, SpriteShape& shape) const
    {
        const std::string_view text = XmlValueReader::Trim(element.attribute("Points").value());
        // An empty list is not reported here; the minimum count in ReadShape rejects it.
        if (text.empty())
            return;
        for (std::string_view pair : XmlValueReader::Split(text, ' ')) {
            // Two spaces in a row produce an empty piece, which is not a point.
            if (pair.empty())
                continue;
            if (shape.points.size() >= SpriteSetLimits::kMaxPoints)
                m_values.Fail(element.offset_debug(),
                              "points exceeds limit " + std::to_string(SpriteSetLimits::kMaxPoints));
            const std::vector<std::string_view> xy = XmlValueReader::Split(pair, ',');
            const std::optional<float> x = xy.size() == 2 ? XmlValueReader::ToFloat(xy[0]) : std::nullopt;
            const std::optional<float> y = xy.size() == 2 ? XmlValueReader::ToFloat(xy[1]) : std::nullopt;
            if (!x || !y)
                m_values.Fail(element.offset_debug(), "bad point list '" + std::string(text) + "'");
            shape.points.emplace_back(*x, *y);
        }
    }

    std::string_view m_text;
    const std::string& m_label;
    const SpriteTextureResolver& m_resolve;
    XmlValueReader m_values;
    float m_setFrameRate = kDefaultFrameRate;
    // Handles into the document owned by Read, valid only while that call runs.
    std::unordered_map<std::string, pugi::xml_node> m_sources;
    std::vector<std::string> m_order;
    std::unordered_map<std::string, std::shared_ptr<const SpriteNodeDefinition>> m_built;
    // Nodes in each built sprite's tree, for counting copies.
    std::unordered_map<std::string, size_t> m_treeSizes;
    // Sprites under construction, outermost first; empty between top-level builds.
    std::vector<std::string> m_useStack;
    std::unordered_set<std::string> m_warned;
    std::unordered_set<std::string> m_unknownImages;
    size_t m_nodeCount = 0;
    size_t m_keyCount = 0;
};

} // namespace

SpriteSetData ReadSpriteSet(std::string_view text, const std::string& label,
                            const SpriteTextureResolver& resolve)
{
    return SpriteSetParser(text, label, resolve).Read();
}

// Reads one page name per row, skipping blank rows and rows that start with '#'. Order and repeats
// are kept, and an empty text gives an empty list.
std::vector<std::string> ReadAtlasList(std::string_view text, const std::string& label,
                                       const std::function<bool(const std::string&)>& knownPage)
{
    std::vector<std::string> pages;
    int32_t line = 0;
    for (std::string_view row : XmlValueReader::Split(text, '\n')) {
        // Counted before any row is skipped, so errors give the real line in the file.
        ++line;
        // Files with CRLF endings leave a carriage return after the split, and Trim does not
        // remove it, so it has to go first.
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        row = XmlValueReader::Trim(row);
        if (row.empty() || row.starts_with('#'))
            continue;
        const std::string page(row);
        if (pages.size() >= SpriteSetLimits::kMaxAtlasPages)
            throw AssetLoadError(label + ":" + std::to_string(line) + ": pages exceeds limit " +
                                 std::to_string(SpriteSetLimits::kMaxAtlasPages));
        if (!knownPage(page))
            throw AssetLoadError(label + ":" + std::to_string(line) + ": unknown atlas page '" + page + "'");
        pages.push_back(page);
    }
    return pages;
}

} // namespace vek
