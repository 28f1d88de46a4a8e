#pragma once

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vek {
namespace detail {

// Fills the trailing argument slots of an event: Event<int> has one argument, Event<> none.
struct NullType
{
};

// Only its lifetime matters: a connection lives while a shared copy of its tag does.
struct ConnectionTag
{
    char alive = 1;
};

template <class... Ts> struct TypeList
{
};

template <class Done, class... Rest> struct StripNullTypes
{
    using type = Done;
};

template <class... Done, class First, class... Rest> struct StripNullTypes<TypeList<Done...>, First, Rest...>
{
    using type = std::conditional_t<std::is_same_v<First, NullType>,
                                    typename StripNullTypes<TypeList<Done...>, Rest...>::type,
                                    typename StripNullTypes<TypeList<Done..., First>, Rest...>::type>;
};

// Value arguments travel as const references, so an emit copies nothing per handler.
template <class T> using EventParam = std::conditional_t<std::is_reference_v<T>, T, const T&>;

template <class List> class EventBase;

template <class... Args> class EventBase<TypeList<Args...>>
{
public:
    using ConnectionHandle = std::shared_ptr<ConnectionTag>;

    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    // Calls object->*method; the handler is dead once every copy of the handle is released.
    template <class T, class Method> [[nodiscard]] ConnectionHandle Connect(T* object, Method method)
    {
        return ConnectWithTag([object, method](EventParam<Args>... args) { (object->*method)(args...); });
    }

    // Calls owner->*method for as long as the owner lives; the owner must be held by a std::shared_ptr
    // (std::bad_weak_ptr otherwise), and it is kept alive while its handler runs.
    template <class T, class Method> void ConnectOwned(T* owner, Method method)
    {
        std::weak_ptr<void> guard = owner->shared_from_this();
        Link([owner, method](EventParam<Args>... args) { (owner->*method)(args...); }, std::move(guard),
             false);
    }

    // The handler is dead once every copy of the handle is released.
    template <class F> [[nodiscard]] ConnectionHandle Connect(F function)
    {
        return ConnectWithTag(std::move(function));
    }

    // Never disconnected: for process-wide listeners set up once.
    template <class F> void ConnectPermanent(F function)
    {
        Link(std::move(function), std::weak_ptr<void>(), true);
    }

    // Calls every live handler, newest first, on the calling thread. A handler may connect to, emit or
    // release a handle of this same event; one connected during the emit is not called by it. An exception
    // from a handler leaves the emit at once.
    void Emit(EventParam<Args>... args)
    {
        Walk([&](Node& node) { return node.Invoke(args...); });
    }

    // Unlinks every dead handler; calls none.
    void PurgeDeadConnections()
    {
        Walk([](Node& node) { return node.IsConnected(); });
    }

private:
    struct Node
    {
        Node() = default;
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;
        virtual ~Node() = default;

        // False, without a call, once the handler is dead.
        virtual bool Invoke(EventParam<Args>... args) = 0;
        virtual bool IsConnected() const = 0;

        // Guarded by the event's mutex.
        std::shared_ptr<Node> next;
    };

    template <class F> struct LeafNode final : Node
    {
        LeafNode(F function, std::weak_ptr<void> guard, bool permanent)
            : m_function(std::move(function)), m_guard(std::move(guard)), m_permanent(permanent)
        {
        }

        bool Invoke(EventParam<Args>... args) override
        {
            if (m_permanent) {
                m_function(args...);
                return true;
            }
            // Held during the call, so a handler that releases its own handle finishes first.
            const std::shared_ptr<void> alive = m_guard.lock();
            if (!alive)
                return false;
            m_function(args...);
            return true;
        }

        bool IsConnected() const override { return m_permanent || !m_guard.expired(); }

        F m_function;
        std::weak_ptr<void> m_guard;
        bool m_permanent;
    };

    template <class F> ConnectionHandle ConnectWithTag(F function)
    {
        auto tag = std::make_shared<ConnectionTag>();
        Link(std::move(function), tag, false);
        return tag;
    }

    template <class F> void Link(F function, std::weak_ptr<void> guard, bool permanent)
    {
        PurgeDeadConnections();
        auto node = std::make_shared<LeafNode<F>>(std::move(function), std::move(guard), permanent);
        std::lock_guard<std::mutex> lock(m_mutex);
        node->next = m_head;
        m_head = std::move(node);
    }

    // The mutex is held only to read or change a link; every node reference that may be the last one is
    // dropped outside it, so a node's destruction never runs under the lock.
    template <class Visit> void Walk(Visit visit)
    {
        std::shared_ptr<Node> current;
        std::shared_ptr<Node> previous;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            current = m_head;
        }
        while (current) {
            const bool live = visit(*current);
            std::shared_ptr<Node> next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!live) {
                    // The dead node keeps its own link, so another walk standing on it can go on.
                    std::shared_ptr<Node>& link = previous ? previous->next : m_head;
                    if (link == current)
                        link = current->next;
                }
                next = current->next;
            }
            if (live)
                previous = std::move(current);
            current = std::move(next);
        }
    }

    std::shared_ptr<Node> m_head;
    std::mutex m_mutex;
};

} // namespace detail

// What a subscriber keeps to stay connected; releasing its last copy disconnects.
using ConnectionHandle = std::shared_ptr<detail::ConnectionTag>;

// Multicast signal of up to four arguments. Any thread may connect, emit, purge or release handles;
// handlers run on the emitting thread without the event's lock held. Dead handlers are unlinked lazily
// by the next emit, purge or connect.
template <class A1 = detail::NullType, class A2 = detail::NullType, class A3 = detail::NullType,
          class A4 = detail::NullType>
class Event
    : public detail::EventBase<typename detail::StripNullTypes<detail::TypeList<>, A1, A2, A3, A4>::type>
{
};

} // namespace vek
