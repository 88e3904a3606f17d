/*
 * Checks a dependency injection container: lazy single instances, borrowed instances, bindings to
 * interfaces, injection through a Construct method, factories and error messages. Small classes
 * declare what they need in a Dependencies list or through the parameters of Construct, and keep
 * pointers to what they were given, so tests can compare addresses. Some also log their
 * construction and destruction to a shared list, which shows when objects are made and in which
 * order they die. The error cases run from a table and compare whole messages.
 */
#include "platform/di/Container.h"

#include "platform/di/ResolutionError.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// A "+" entry marks a constructor and a "-" entry a destructor. Tests clear it before a container
// goes out of scope to see the destruction order alone.
std::vector<std::string> g_events;

class Clock {
public:
    Clock() { g_events.push_back("+Clock"); }
    ~Clock() { g_events.push_back("-Clock"); }
};

class ITicker {
public:
    virtual ~ITicker() = default;
    virtual int Ticks() const = 0;
};

class IPausable {
public:
    virtual ~IPausable() = default;
    virtual bool Paused() const = 0;
};

// Two interfaces so that at least one upcast moves the pointer.
class Timer final : public ITicker, public IPausable {
public:
    using Dependencies = Deps<Clock>;
    // Keeps a pointer to a Clock it does not own, so the Clock has to outlive the Timer. That is
    // why the destruction order matters in the tests below.
    explicit Timer(Clock& clock) : clock(&clock) { g_events.push_back("+Timer"); }
    ~Timer() override { g_events.push_back("-Timer"); }
    int Ticks() const override { return 7; }
    bool Paused() const override { return false; }
    Clock* clock;
};

struct Settings {
    float speed = 3.0f;
};

class Stats {
public:
    using Dependencies = Deps<Timer, const Settings>;
    // The parameters come in the same order as the Dependencies list. The const Settings entry is
    // satisfied by a binding made from a non-const object.
    Stats(Timer& timer, const Settings& settings) : timer(&timer), settings(&settings) {
        g_events.push_back("+Stats");
    }
    ~Stats() { g_events.push_back("-Stats"); }
    Timer* timer;
    const Settings* settings;
};

// Method injection: the container calls Construct after the constructor.
class Hud {
public:
    // Takes one dependency by reference and one by pointer, and both are filled from the bindings.
    // Hud has no Dependencies list, so these parameter types are the only statement of what it
    // needs.
    void Construct(Stats& injectedStats, Clock* injectedClock) {
        stats = &injectedStats;
        clock = injectedClock;
    }
    Stats* stats = nullptr;
    Clock* clock = nullptr;
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Lives in the fixture, so it outlives every container created in a test body that borrows it.
    Settings settings;
};

TEST_F(ContainerTest, SingleIsCreatedOnFirstRequestOnceWithItsDependencies) {
    {
        Container container;
        container.BindInstance(settings);
        container.BindSingle<Clock>();
        // Binds one Timer under three types: itself and both interfaces. Resolving any of them
        // must lead to the same object.
        container.BindSingle<Timer, ITicker, IPausable>();
        container.BindSingle<Stats>();
        EXPECT_TRUE(g_events.empty()) << "nothing is made before it is asked for";

        Stats& stats = container.Resolve<Stats>();
        // Dependencies are made before the object that needs them: Stats asks for Timer, and Timer
        // asks for Clock.
        EXPECT_EQ(g_events, (std::vector<std::string>{"+Clock", "+Timer", "+Stats"}));
        EXPECT_EQ(&container.Resolve<Stats>(), &stats);
        EXPECT_EQ(stats.timer, &container.Resolve<Timer>());
        EXPECT_EQ(stats.timer->clock, &container.Resolve<Clock>());
        EXPECT_EQ(stats.settings, &settings);
        // The casts give the address of each interface part inside the Timer. These differ from
        // each other, so a container that handed out the stored address without adjusting it would
        // fail one of these two checks.
        EXPECT_EQ(&container.Resolve<ITicker>(), static_cast<ITicker*>(stats.timer));
        EXPECT_EQ(&container.Resolve<IPausable>(), static_cast<IPausable*>(stats.timer));
        EXPECT_EQ(container.Resolve<IPausable>().Paused(), false);
        EXPECT_EQ(g_events.size(), 3u) << "every request returns the same instance";
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"-Stats", "-Timer", "-Clock"}));
}

TEST_F(ContainerTest, OwnedObjectsDieInReverseCreationOrderNotBindingOrder) {
    {
        Container container;
        container.BindInstance(settings);
        container.BindSingle<Stats>();
        container.BindSingle<Timer>();
        container.BindSingle<Clock>();
        // Asking for Clock first and then Stats creates Clock, Timer, Stats, while the bindings
        // were made the other way round. Destroying in reverse binding order would start with
        // Clock, so the final check tells the two rules apart.
        container.Resolve<Clock>();
        container.Resolve<Stats>();
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"-Stats", "-Timer", "-Clock"}));
}

TEST_F(ContainerTest, InstanceIsNotOwned) {
    // Declared outside the inner scope, so it is still alive at the check. A "-Clock" entry there
    // would mean that the container had destroyed an object it only borrowed.
    Clock clock;
    {
        Container container;
        container.BindInstance(clock);
        container.BindSingle<Timer>();
        EXPECT_EQ(container.Resolve<Timer>().clock, &clock);
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"-Timer"}));
}

TEST_F(ContainerTest, InstanceBoundToInterfaces) {
    Clock clock;
    Timer timer(clock);
    Container container;
    // The first type is the object's own and the rest are the interfaces to bind. ITicker is not
    // listed, so it stays unbound although Timer implements it, and TryResolve answers null
    // instead of throwing.
    container.BindInstance<Timer, IPausable>(timer);
    EXPECT_EQ(&container.Resolve<IPausable>(), static_cast<IPausable*>(&timer));
    EXPECT_EQ(&container.Resolve<Timer>(), &timer);
    EXPECT_FALSE(container.HasBinding<ITicker>());
    EXPECT_EQ(container.TryResolve<ITicker>(), nullptr);
}

TEST_F(ContainerTest, MethodInjectionOnCreatedObjects) {
    Container container;
    container.BindInstance(settings);
    container.BindSingle<Clock>();
    container.BindSingle<Timer>();
    container.BindSingle<Stats>();
    container.BindSingle<Hud>();
    Hud& hud = container.Resolve<Hud>();
    EXPECT_EQ(hud.stats, &container.Resolve<Stats>());
    EXPECT_EQ(hud.clock, &container.Resolve<Clock>());
}

// Commands: runtime arguments first, then dependencies.
class Jump {
public:
    using Dependencies = Deps<Timer>;
    explicit Jump(Timer& timer) : timer(&timer) {}
    Timer* timer;
};
class Score {
public:
    using Dependencies = Deps<Timer, Clock>;
    // Only Timer and Clock are in the Dependencies list; points comes from the caller of Create
    // and therefore stands first.
    Score(int points, Timer& timer, Clock& clock) : points(points), timer(&timer), clock(&clock) {}
    int points;
    Timer* timer;
    Clock* clock;
};
class Rename {
public:
    // Both parameters are runtime arguments here, even Settings, and the speed is copied at
    // construction. The Timer arrives afterwards through Construct, so the pointer is null inside
    // this constructor.
    Rename(std::string name, const Settings& settings) : name(std::move(name)), speed(settings.speed) {}
    void Construct(Timer& injected) { timer = &injected; }
    std::string name;
    float speed;
    Timer* timer = nullptr;
};

TEST_F(ContainerTest, FactoriesMakeANewObjectOnEveryCreate) {
    Container container;
    container.BindSingle<Clock>();
    container.BindSingle<Timer>();
    container.BindIFactory<Jump>();
    // The type to make comes first, followed by the types of the arguments that Create takes. The
    // same list must be used when resolving the factory.
    container.BindIFactory<Score, int>();
    container.BindIFactory<Rename, std::string, const Settings&>();
    Timer& timer = container.Resolve<Timer>();

    auto& jumps = container.Resolve<IFactory<Jump>>();
    // Create hands ownership to the caller, unlike Resolve, whose objects stay with the container.
    // The dependencies inside are still the shared single instances.
    std::unique_ptr<Jump> first = jumps.Create();
    std::unique_ptr<Jump> second = jumps.Create();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->timer, &timer);
    EXPECT_EQ(second->timer, &timer);

    auto& scores = container.Resolve<IFactory<Score, int>>();
    std::unique_ptr<Score> score = scores.Create(40);
    EXPECT_EQ(score->points, 40);
    EXPECT_EQ(score->timer, &timer);
    EXPECT_EQ(score->clock, &container.Resolve<Clock>());
    EXPECT_EQ(scores.Create(2)->points, 2);

    // Settings is never bound in this container, so the 9.0 can only reach the new object through
    // the argument given to Create.
    settings.speed = 9.0f;
    std::unique_ptr<Rename> rename =
        container.Resolve<IFactory<Rename, std::string, const Settings&>>().Create("Truck", settings);
    EXPECT_EQ(rename->name, "Truck");
    EXPECT_EQ(rename->speed, 9.0f);
    EXPECT_EQ(rename->timer, &timer);
    EXPECT_EQ(&container.Resolve<IFactory<Jump>>(), &jumps) << "the factory itself is shared";
}

TEST_F(ContainerTest, FactoryResolvesDependenciesAtCreate) {
    Container container;
    container.BindIFactory<Jump>();
    // Resolving the factory succeeds although Timer has no binding yet. The missing dependency
    // only matters when Create runs.
    auto& jumps = container.Resolve<IFactory<Jump>>();
    try {
        jumps.Create();
        FAIL() << "expected a ResolutionError";
    } catch (const ResolutionError& error) {
        EXPECT_STREQ(error.what(), "Cannot resolve Timer for Jump: no binding");
    }
    container.BindSingle<Clock>();
    container.BindSingle<Timer>();
    // The same factory reference works after the failure, so it looks its dependencies up on each
    // call and does not remember the earlier error.
    EXPECT_EQ(jumps.Create()->timer, &container.Resolve<Timer>());
}

// --- errors ---------------------------------------------------------------------------------

class Loop;
class Ring;
// Leads into the cycle between Loop and Ring without being part of it, which lets a test check
// that the message leaves Knot out.
class Knot {
public:
    using Dependencies = Deps<Loop>;
    explicit Knot(Loop&) {}
};
class Loop {
public:
    using Dependencies = Deps<Ring>;
    explicit Loop(Ring&) {}
};
class Ring {
public:
    using Dependencies = Deps<Loop>;
    explicit Ring(Loop&) {}
};
class Self {
public:
    using Dependencies = Deps<Self>;
    explicit Self(Self&) {}
};

// One row of the error table. The function is a plain pointer, so the lambdas below cannot capture
// anything and get the container as an argument.
struct ErrorCase {
    const char* name;
    void (*run)(Container&);
    const char* message;
};

class ResolutionErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ResolutionErrorTest, MessageNamesTheTypes) {
    g_events.clear();
    Container container;
    try {
        GetParam().run(container);
        FAIL() << "expected a ResolutionError";
    } catch (const ResolutionError& error) {
        // Compares the whole text, so any change in the wording of an error has to be made in the
        // table too.
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Container, ResolutionErrorTest,
    ::testing::Values(ErrorCase{"MissingAtTopLevel", [](Container& c) { c.Resolve<Clock>(); },
                                "Cannot resolve Clock: no binding"},
                      ErrorCase{"MissingDependency",
                                [](Container& c) {
                                    c.BindSingle<Timer>();
                                    c.Resolve<Timer>();
                                },
                                "Cannot resolve Clock for Timer: no binding"},
                      ErrorCase{"MissingDeepShowsThePath",
                                [](Container& c) {
                                    // Static because the container goes on referring to the object
                                    // after this lambda has returned.
                                    static Settings settings;
                                    c.BindInstance(settings);
                                    c.BindSingle<Timer>();
                                    c.BindSingle<Stats>();
                                    // The path in the message lists the objects under construction
                                    // from the outside in. The missing Clock itself is not part of
                                    // the path.
                                    c.Resolve<Stats>();
                                },
                                "Cannot resolve Clock for Timer: no binding (while creating Stats -> Timer)"},
                      ErrorCase{"MissingFactory", [](Container& c) { c.Resolve<IFactory<Score, int>>(); },
                                "Cannot resolve IFactory<Score, int>: no binding"},
                      ErrorCase{"MissingMethodParameter",
                                [](Container& c) {
                                    c.BindSingle<Hud>();
                                    // Hud's constructor needs nothing, so the failure comes from
                                    // the parameters of Construct. Stats is the first of them and
                                    // is the one named.
                                    c.Resolve<Hud>();
                                },
                                "Cannot resolve Stats for Hud: no binding"},
                      ErrorCase{"Cycle",
                                [](Container& c) {
                                    c.BindSingle<Knot>();
                                    c.BindSingle<Loop>();
                                    c.BindSingle<Ring>();
                                    // Creation goes Knot, Loop, Ring and then asks for Loop again.
                                    // The message begins at the repeated type, so Knot does not
                                    // appear in it.
                                    c.Resolve<Knot>();
                                },
                                "Cycle in single instances: Loop -> Ring -> Loop"},
                      ErrorCase{"SelfCycle",
                                [](Container& c) {
                                    c.BindSingle<Self>();
                                    c.Resolve<Self>();
                                },
                                "Cycle in single instances: Self -> Self"},
                      ErrorCase{"DuplicateBinding",
                                [](Container& c) {
                                    c.BindSingle<Clock>();
                                    c.BindSingle<Clock>();
                                },
                                "Cannot bind Clock: it is already bound"},
                      ErrorCase{"DuplicateInterface",
                                [](Container& c) {
                                    c.BindSingle<Clock>();
                                    c.BindSingle<Timer, ITicker>();
                                    // Timer was already bound by the line before, together with
                                    // ITicker. An object's own type counts as bound even when
                                    // interfaces are listed with it.
                                    c.BindSingle<Timer>();
                                },
                                "Cannot bind Timer: it is already bound"},
                      ErrorCase{"DuplicateFactory",
                                [](Container& c) {
                                    c.BindIFactory<Jump>();
                                    c.BindIFactory<Jump>();
                                },
                                "Cannot bind IFactory<Jump>: it is already bound"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

TEST_F(ContainerTest, FailedCreationCanBeRetriedOnceTheBindingExists) {
    Container container;
    container.BindSingle<Timer>();
    // Timer is under construction when its Clock turns out to be missing. The mark that detects
    // cycles has to be removed on this path as well, or the second Resolve would report a cycle.
    EXPECT_THROW(container.Resolve<Timer>(), ResolutionError);
    // Not a cycle the second time round: the failed attempt left nothing open.
    container.BindSingle<Clock>();
    Timer& timer = container.Resolve<Timer>();
    EXPECT_EQ(timer.clock, &container.Resolve<Clock>());
}

TEST_F(ContainerTest, RejectedBindingLeavesNothingBehind) {
    {
        Container container;
        container.BindSingle<Clock>();
        container.BindSingle<Timer, ITicker>();
        // Timer is taken, so IPausable must not be bound either.
        EXPECT_THROW((container.BindSingle<Timer, IPausable>()), ResolutionError);
        // A binding with several types is all or nothing: one type that is taken must keep the
        // free ones from being bound.
        EXPECT_FALSE(container.HasBinding<IPausable>());
        // The earlier binding must still work after the rejected one. The single "-Timer" expected
        // below shows that only one Timer was ever made.
        container.Resolve<ITicker>();
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"-Timer", "-Clock"}));
}

} // namespace
