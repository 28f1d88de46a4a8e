/*
 * Parses the XML text of a particle set into plain definition data and checks limits, ranges and
 * key order on the way. A parser made for one call walks down the document: Read takes the root,
 * ReadEffect an effect, ReadEmitter an emitter, and the helpers below it parameters, curves and
 * gradients. Errors go through the shared value reader with the offset of the element at fault,
 * and the code after a failed check relies on that call not returning. Absent attributes mostly
 * take defaults, and unknown elements are skipped.
 */
#include "engine/graphics/particles/ParticleSetReader.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/sprites/XmlValueReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// The highest Version this reader accepts.
constexpr int32_t kReaderVersion = 1;

// Holds only a view of the text, which must outlive the parser. The value reader gets the same
// text, so that node offsets can be turned into line numbers.
class ParticleSetParser
{
public:
    ParticleSetParser(std::string_view text, const std::string& label) : m_text(text), m_values(text, label) {}

    ParticleSetData Read()
    {
        // Tested before parsing, so an oversized text costs no parse. A text of exactly the limit
        // passes.
        if (m_text.size() > ParticleSetLimits::kMaxFileSize)
            m_values.Fail(0, "file size exceeds limit " + std::to_string(ParticleSetLimits::kMaxFileSize));
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(m_text.data(), m_text.size());
        if (!parsed)
            m_values.Fail(parsed.offset, std::string("XML parse error: ") + parsed.description());
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "ParticleSet")
            m_values.Fail(root.offset_debug(), "root element must be ParticleSet");
        // A file without Version counts as version 1; only a number above the reader's own is
        // refused.
        const int32_t version = m_values.Int(root, "Version").value_or(1);
        if (version > kReaderVersion)
            m_values.Fail(root.offset_debug(), "unsupported version " + std::to_string(version));
        ParticleSetData data;
        for (const pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view kind = child.name();
            if (kind == "Include") {
                // Only the name is recorded, in file order; nothing is opened here.
                data.includes.push_back(child.attribute("File").value());
            } else if (kind == "Effect") {
                // Tested before the effect is read, so the list never grows past the limit.
                if (data.effects.size() >= ParticleSetLimits::kMaxEffects)
                    m_values.Fail(child.offset_debug(),
                                  "effects exceeds limit " + std::to_string(ParticleSetLimits::kMaxEffects));
                ParticleEffectDefinition effect = ReadEffect(child);
                // The index is the list's size before the push, so the third effect is stored
                // under 2. This has to come before the move below, which takes the name away. A
                // name already present makes emplace return false, and the file is refused.
                if (!data.byName.emplace(effect.name, data.effects.size()).second)
                    m_values.Fail(child.offset_debug(), "duplicate effect '" + effect.name + "'");
                data.effects.push_back(std::move(effect));
            }
        }
        return data;
    }

private:
    ParticleEffectDefinition ReadEffect(const pugi::xml_node& element) const
    {
        ParticleEffectDefinition effect;
        effect.name = element.attribute("Name").value();
        if (effect.name.empty())
            m_values.Fail(element.offset_debug(), "Effect without Name");
        effect.line = m_values.LineOf(element.offset_debug());
        if (const pugi::xml_attribute blend = element.attribute("BlendMode")) {
            // The mode has to be known before any emitter is read, because it decides how the
            // gradients are baked.
            effect.blendMode = ParseBlendMode(blend.value());
            // An unknown word comes back as kBlendAlpha, just as "alpha" does, so the text is
            // compared to tell them apart. This warns and goes on, unlike most bad values.
            if (effect.blendMode == kBlendAlpha && std::string_view(blend.value()) != "alpha")
                LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                                m_values.GetLabel() + ":" + std::to_string(effect.line) + ": unknown blend mode '" +
                                    blend.value() + "', using alpha");
        }
        // Without the attribute the level is 0, which passes at any game quality level of 0 or
        // more.
        effect.qualityLevel = m_values.Int(element, "QualityLevel").value_or(0);
        // Additive modes clear the gradient's alpha so the effect adds under blend mode 6.
        const bool keepAlpha = effect.blendMode != kBlendAdditive && effect.blendMode != kBlendAdditivePremultiplied;
        for (const pugi::xml_node child : element.children()) {
            const std::string_view kind = child.name();
            if (kind == "Emitter") {
                if (effect.emitters.size() >= ParticleSetLimits::kMaxEmitters)
                    m_values.Fail(child.offset_debug(),
                                  "emitters exceeds limit " + std::to_string(ParticleSetLimits::kMaxEmitters));
                effect.emitters.push_back(ReadEmitter(child, effect, keepAlpha));
            } else if (kind == "Child") {
                if (effect.children.size() >= ParticleSetLimits::kMaxChildren)
                    m_values.Fail(child.offset_debug(),
                                  "children exceeds limit " + std::to_string(ParticleSetLimits::kMaxChildren));
                // The effect name is not looked up here, as it may be defined further down or in
                // an include. A delay of 0 or less starts the child with its parent's first
                // update.
                effect.children.push_back({child.attribute("Effect").value(),
                                           m_values.Float(child, "Delay").value_or(0.0f),
                                           m_values.Vector(child, "Offset").value_or(fpVector2())});
            }
        }
        return effect;
    }

    ParticleEmitterDefinition ReadEmitter(const pugi::xml_node& element, const ParticleEffectDefinition& effect,
                                          bool keepAlpha) const
    {
        ParticleEmitterDefinition e;
        // The emitter is added to the list only after it has been read, so size + 1 is its own
        // number, counted from 1.
        const std::string where = "Emitter " + std::to_string(effect.emitters.size() + 1) + " of '" + effect.name + "'";
        e.name = element.attribute("Name").value();
        e.texture = element.attribute("Texture").value();
        e.pivot = m_values.Vector(element, "Pivot").value_or(e.pivot);
        e.delay = NonNegative(element, "Delay");
        e.duration = NonNegative(element, "Duration");
        e.loop = m_values.Bool(element, "Loop").value_or(false);
        // A looping emitter divides its time by the duration to find the current loop, so 0 cannot
        // be allowed.
        if (e.loop && e.duration <= 0.0f)
            m_values.Fail(element.offset_debug(), where + ": Loop needs Duration > 0");
        e.maxParticles = m_values.Int(element, "MaxParticles").value_or(256);
        if (e.maxParticles < 1 || e.maxParticles > ParticleSetLimits::kMaxParticles)
            m_values.Fail(element.offset_debug(), "MaxParticles " + std::to_string(e.maxParticles) + " is not 1.." +
                                                      std::to_string(ParticleSetLimits::kMaxParticles));
        e.burst = m_values.Int(element, "Burst").value_or(0);
        if (e.burst < 0)
            m_values.BadValue(element, "Burst");
        // Spawn would cut the surplus off silently, so it is refused here. The default counts as
        // well: Burst 300 without MaxParticles exceeds 256 and fails.
        if (e.burst > e.maxParticles)
            m_values.Fail(element.offset_debug(), "Burst " + std::to_string(e.burst) + " exceeds MaxParticles " +
                                                      std::to_string(e.maxParticles));
        const std::string_view shape = element.attribute("Shape").as_string("point");
        static constexpr std::pair<std::string_view, ParticleShapeType> kShapes[] = {
            {"point", kParticleShapePoint},
            {"box", kParticleShapeBox},
            {"circle", kParticleShapeCircle},
            {"ring", kParticleShapeRing}};
        const auto found = std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [&](const auto& entry) { return entry.first == shape; });
        if (found == std::end(kShapes))
            m_values.BadValue(element, "Shape");
        // Reached only with a match, because BadValue does not return; otherwise this would
        // dereference the end of the table.
        e.shape = found->second;
        e.width = NonNegative(element, "Width");
        e.height = NonNegative(element, "Height");
        e.radius = NonNegative(element, "Radius");
        e.offset = m_values.Vector(element, "Offset").value_or(fpVector2());
        const std::string_view space = element.attribute("Space").as_string("effect");
        // Only the two known words pass, so the comparison below can treat anything but "emitter"
        // as effect space.
        if (space != "effect" && space != "emitter")
            m_values.BadValue(element, "Space");
        e.emitterSpace = space == "emitter";
        e.alignToVelocity = m_values.Bool(element, "AlignToVelocity").value_or(false);

        // One row per parameter element: where its value goes, the base used without a Base
        // attribute, and the argument its curves follow when they name none.
        struct Slot
        {
            const char* element;
            ParticleParameter* parameter;
            float base;
            ParticleCurveArgType defaultArg;
        };
        // Rate curves run over the emitter's duration by default, as no particle exists yet when
        // the rate is evaluated; the other parameters default to the particle's life.
        const Slot slots[] = {{"Rate", &e.rate, 0.0f, kParticleArgEmitter},
                              {"Life", &e.life, 1.0f, kParticleArgLife},
                              {"Speed", &e.speed, 0.0f, kParticleArgLife},
                              {"Direction", &e.direction, 0.0f, kParticleArgLife},
                              {"Rotation", &e.rotation, 0.0f, kParticleArgLife},
                              {"Spin", &e.spin, 0.0f, kParticleArgLife},
                              {"Size", &e.size, 16.0f, kParticleArgLife},
                              {"Stretch", &e.stretch, 1.0f, kParticleArgLife},
                              {"Gravity", &e.gravity, 0.0f, kParticleArgLife},
                              {"Drag", &e.drag, 0.0f, kParticleArgLife},
                              {"Opacity", &e.opacity, 1.0f, kParticleArgLife}};
        for (const Slot& slot : slots) {
            // Set before the element is read, since ReadParameter falls back to the base it finds:
            // a Size element with only Spread 4 keeps base 16, and a missing Size element gives a
            // plain 16.
            slot.parameter->base = slot.base;
            if (const pugi::xml_node node = element.child(slot.element))
                ReadParameter(node, *slot.parameter, slot.defaultArg);
        }
        // The default base is 1, so a value of 0 or less can only come from a Life element, and
        // the child looked up for the error position exists.
        if (e.life.base <= 0.0f)
            m_values.Fail(element.child("Life").offset_debug(), "Life Base must be > 0");
        // Offset draws up to +spread, so the sum is the highest rate before curves: Base 80 with
        // Spread 20 counts as 100. Curves are not part of the test; the emitter limits what it
        // owes to maxParticles.
        if (e.rate.base + e.rate.spread > ParticleSetLimits::kMaxRate)
            m_values.Fail(element.child("Rate").offset_debug(),
                          "Rate exceeds limit " + std::to_string(static_cast<int>(ParticleSetLimits::kMaxRate)));
        if (const pugi::xml_node gradient = element.child("Gradient"))
            e.gradient = ReadGradient(gradient, keepAlpha);
        return e;
    }

    // An absent attribute gives 0, which passes.
    float NonNegative(const pugi::xml_node& element, const char* name) const
    {
        const float value = m_values.Float(element, name).value_or(0.0f);
        if (value < 0.0f)
            m_values.BadValue(element, name);
        return value;
    }

    void ReadParameter(const pugi::xml_node& node, ParticleParameter& parameter,
                       ParticleCurveArgType defaultArg) const
    {
        parameter.base = m_values.Float(node, "Base").value_or(parameter.base);
        parameter.spread = m_values.Float(node, "Spread").value_or(0.0f);
        // Spread is half the width of a range around 0, so a negative one would turn the bounds of
        // the random draw round.
        if (parameter.spread < 0.0f)
            m_values.BadValue(node, "Spread");
        for (const pugi::xml_node curve : node.children("Curve")) {
            // Tested before the next curve is read, so the third one is refused at its own
            // position.
            if (parameter.curves.size() >= 2)
                m_values.Fail(curve.offset_debug(), std::string(node.name()) + " has more than 2 curves");
            ParticleCurve c;
            const std::string_view arg = curve.attribute("Arg").as_string("");
            // An absent or empty Arg takes the parameter's default. In the last branch the comma
            // operator reports the error; the value after it only gives the expression its type.
            c.arg = arg == "life"      ? kParticleArgLife
                    : arg == "emitter" ? kParticleArgEmitter
                    : arg == "time"    ? kParticleArgTime
                    : arg.empty()      ? defaultArg
                                       : (m_values.BadValue(curve, "Arg"), kParticleArgLife);
            c.curve = ReadCurve(curve);
            parameter.curves.push_back(std::move(c));
        }
    }

    Curve ReadCurve(const pugi::xml_node& element) const
    {
        std::vector<Curve::Key> keys;
        for (const pugi::xml_node node : element.children("Key")) {
            if (keys.size() >= ParticleSetLimits::kMaxCurveKeys)
                m_values.Fail(node.offset_debug(),
                              "curve keys exceeds limit " + std::to_string(ParticleSetLimits::kMaxCurveKeys));
            Curve::Key key;
            key.x = m_values.Float(node, "X").value_or(0.0f);
            key.y = m_values.Float(node, "Y").value_or(0.0f);
            const std::string_view interp = node.attribute("Interp").as_string("linear");
            // The two words stand for 0 and 1, and other text must be an integer, which is stored
            // as given.
            if (interp == "linear")
                key.interpolation = 0;
            else if (interp == "bezier")
                key.interpolation = 1;
            else if (const auto number = XmlValueReader::ToInt(interp))
                key.interpolation = *number;
            else
                m_values.Fail(node.offset_debug(), "bad Interp '" + std::string(interp) + "'");
            // Handles are points in the curve's own coordinates, not distances from the key. A
            // missing one falls on the key itself: for a key at (0.5, 2) both default to (0.5, 2).
            const fpVector2 in = m_values.Vector(node, "In").value_or(fpVector2(key.x, key.y));
            const fpVector2 out = m_values.Vector(node, "Out").value_or(fpVector2(key.x, key.y));
            key.inX = in.x;
            key.inY = in.y;
            key.outX = out.x;
            key.outY = out.y;
            // Equal positions pass, so two keys may share X 0.5, but 0.4 after 0.5 fails.
            // Comparing with the last key alone is enough, since the earlier ones are already in
            // order.
            if (!keys.empty() && key.x < keys.back().x)
                m_values.Fail(node.offset_debug(), "Curve keys not ascending in X (" + Number(key.x) + " after " +
                                                       Number(keys.back().x) + ")");
            keys.push_back(key);
        }
        return Curve(std::move(keys));
    }

    KeyframeTrack ReadGradient(const pugi::xml_node& element, bool keepAlpha) const
    {
        std::vector<KeyframeTrack::Key> keys;
        for (const pugi::xml_node node : element.children("Key")) {
            if (keys.size() >= ParticleSetLimits::kMaxGradientKeys)
                m_values.Fail(node.offset_debug(),
                              "gradient keys exceeds limit " + std::to_string(ParticleSetLimits::kMaxGradientKeys));
            const float x = m_values.Float(node, "X").value_or(0.0f);
            const std::string text = node.attribute("Color").as_string("1,1,1,1");
            // Counts components by their commas: "1,0,0" has two and passes, "1,1" has one and
            // fails. Hex colours starting with # skip the count, and the default text has three
            // commas, so a key without Color passes and becomes white.
            const size_t commas = std::count(text.begin(), text.end(), ',');
            if (!text.starts_with('#') && commas != 2 && commas != 3)
                m_values.Fail(node.offset_debug(),
                              "Gradient key colour '" + text + "' needs 3 or 4 components");
            const Color4 color = m_values.Colour(node, "Color").value_or(Color4White());
            // The same rule as for curve keys: equal positions pass, a step back fails.
            if (!keys.empty() && x < keys.back().x)
                m_values.Fail(node.offset_debug(), "Gradient keys not ascending in X (" + Number(x) + " after " +
                                                       Number(keys.back().x) + ")");
            keys.push_back({x, PackColor(color)});
        }
        KeyframeTrack track(std::move(keys));
        // Done once here, so that drawing can multiply the evaluated colour by the premultiplied
        // tint directly. Without keepAlpha the alpha is cleared, which makes the effect add to
        // what lies behind it.
        track.Premultiply(keepAlpha);
        return track;
    }

    // Prints the short form for messages, 0.5 rather than the 0.500000 of std::to_string. The %g
    // form of a float fits well within 32 characters.
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    std::string_view m_text;
    XmlValueReader m_values;
};

} // namespace

// The label names the source in messages. The parser lives only for this call, so its view of the
// text does not outlast the caller's.
ParticleSetData ReadParticleSet(std::string_view text, const std::string& label)
{
    return ParticleSetParser(text, label).Read();
}

} // namespace vek
