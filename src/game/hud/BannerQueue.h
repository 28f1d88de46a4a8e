#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {

class BannerUI;
class ParticleEffect;
class ParticleManager;
struct DrawContext;
struct MenuComponents;

// The battle's announcements by banner id ("Definitions/banners.xml"): one banner per channel at a time,
// the others waiting in the order asked. A banner's particle effect starts at the top middle of the main
// screen with it; only the first banner after a quiet spell plays its sound. Main thread only.
class BannerQueue
{
public:
    // Loads "Effects/ui.pe"; without it banners show with no effect, and that is logged.
    explicit BannerQueue(MenuComponents& context);
    ~BannerQueue();
    BannerQueue(const BannerQueue&) = delete;
    BannerQueue& operator=(const BannerQueue&) = delete;

    // The title and text are shown as they are. Nothing for an id already waiting; a shown one only lives
    // on. An id no definition has is ignored, logged once.
    void Show(const std::string& id, const std::string& title, const std::string& text);
    // Drops the waiting requests of the id; its shown banner closes when idle.
    void Remove(const std::string& id);
    void Clear();
    bool Contains(const std::string& id) const;

    void Update(float dt);
    void Draw(DrawContext& context);

    size_t GetShownCount() const { return m_shown.size(); }
    size_t GetWaitingCount() const { return m_requests.size(); }
    size_t GetEffectCount() const { return m_effects.size(); }
    // The shown banners, oldest first.
    const std::vector<std::shared_ptr<BannerUI>>& GetShown() const { return m_shown; }

private:
    struct Request
    {
        std::string id;
        std::string title;
        std::string text;
    };

    void Refill();

    MenuComponents& m_context;
    std::vector<Request> m_requests;
    bool m_soundPlayed = false;
    std::vector<std::shared_ptr<BannerUI>> m_shown;
    std::unordered_set<std::string> m_occupiedChannels;
    std::unique_ptr<ParticleManager> m_particles;
    std::vector<std::shared_ptr<ParticleEffect>> m_effects;
    // Ids without a definition, each logged once.
    std::set<std::string> m_unknownIds;
};

} // namespace vek
