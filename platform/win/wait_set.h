#pragma once

// The one wait of the thread, on the model's one clock. Whatever the
// thread waits for is a part: the connection to the display, a transfer of
// the clipboard, a held key that repeats, a bus connection of the
// program's own. Before each sleep a part says what it waits for now (a
// source, and whether to read or write it) and until when; the wait sleeps
// until one of them is ready or due, and the host then calls them.
//
// The wait knows nothing of poll(2): how a host sleeps is its Sleeper. On
// POSIX systems that is poll(2) over descriptors (SystemSleeper, below);
// a Windows host sleeps in MsgWaitForMultipleObjects over handles and its
// message queue; the headless host runs a test's script and moves its
// virtual clock.
//
// A host's turn, in WaitForInput, is: prepare the protocol's read (take
// what the library has read ahead, flush what is written), Sleep, finish
// the protocol's read, Dispatch. Dispatch comes last so that a part may
// run a modal loop, which waits again, once the protocol is at rest.

#include "platform/win/clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a part waits for on its source, and what the sleep found there.
inline constexpr unsigned kWaitRead = 1;   // bytes to read, or the end of them
inline constexpr unsigned kWaitWrite = 2;  // room to write
inline constexpr unsigned kWaitClosed = 4; // found only: the other end is gone, or the source failed

// A source that a host's sleeper waits on: a descriptor on POSIX systems,
// a handle on Windows.
using WaitSource = std::intptr_t;
inline constexpr WaitSource kNoWaitSource = -1;

// A part's wish for one sleep.
struct WaitInterest {
    WaitSource source = kNoWaitSource;
    unsigned events = 0; // kWaitRead, kWaitWrite; none: only the deadline
    std::optional<Millis> deadline;
    bool atHand = false; // it has work already (bytes read ahead): no sleep
};

// One source as the sleeper sees it.
struct WaitEntry {
    WaitSource source = kNoWaitSource;
    unsigned events = 0;
    unsigned found = 0; // set by the sleeper
};

// Why a sleep ended.
enum class Woke {
    Lost,    // it could not sleep at all: the host has lost what it waits on
    ByParts, // an entry showed an event, or the timeout passed
    ByHost,  // a cause of the host's own: its message queue, a script's step
};

// How a host sleeps.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Sleeps until an entry shows one of its events (or kWaitClosed), until
    // `timeout` ms have passed on the wait's clock (none: no end), or until
    // the host has something of its own, and sets each entry's `found`.
    virtual Woke Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout) = 0;
};

// poll(2), for the display back ends of POSIX systems and the tools that
// speak their protocols; it sleeps on the real clock.
Sleeper& SystemSleeper();

class WaitSet;

// Something the thread waits for. It joins the wait as it is made and
// leaves it as it goes.
class WaitPart {
public:
    explicit WaitPart(WaitSet& waits);
    virtual ~WaitPart();
    WaitPart(const WaitPart&) = delete;
    WaitPart& operator=(const WaitPart&) = delete;

    // Asked before every sleep: what the part waits for now.
    virtual WaitInterest Interest() = 0;
    // The sleep found what the part asked for (`found` holds kWaitRead,
    // kWaitWrite, kWaitClosed), or its deadline came (`found` 0), or it had
    // work at hand. It must move its deadline on, or drop it: a deadline
    // that stays in the past would keep the wait from sleeping.
    virtual void Ready(unsigned found) = 0;

protected:
    WaitSet& Waits() const { return m_waits; }

private:
    WaitSet& m_waits;
};

class WaitSet {
public:
    WaitSet(const Clock& clock, Sleeper& sleeper);
    ~WaitSet();
    WaitSet(const WaitSet&) = delete;
    WaitSet& operator=(const WaitSet&) = delete;

    const Clock& GetClock() const { return m_clock; }

    // Sleeps until a part is ready or due, the clock reaches `until`, or the
    // sleeper wakes for a cause of its own; notes the parts to call. False
    // when the sleeper could not sleep.
    bool Sleep(std::optional<Millis> until);
    // What the last Sleep found for `part`: for a host that finishes its
    // protocol's read before any part runs.
    unsigned Found(const WaitPart& part) const;
    // Calls the parts that the last Sleep found ready or due, in the order
    // they joined (a host's own connection first). A part may wait again
    // from there (a modal loop) and may make or end parts.
    void Dispatch();

    // One sleep for one source alone, the other parts left as they are,
    // until `deadline` at the latest: what the sleep found there (0 when
    // the deadline came, or the sleeper woke for a cause of its own). For a
    // read that the user waits for, such as a paste, which asks again until
    // its data is whole or its deadline has come; it takes what the
    // protocol's library may have read ahead before each sleep.
    unsigned WaitAlone(WaitSource source, unsigned events, Millis deadline);

    // What the sleeps have been so far, to show that the thread sleeps with
    // a deadline whenever something waits for one, and wakes only for a
    // cause.
    struct Counts {
        unsigned sleeps = 0;
        unsigned withoutDeadline = 0; // slept with no end: nothing was due ever
        unsigned idle = 0;            // woke with nothing ready, nothing due, no cause of the sleeper's
    };
    const Counts& GetCounts() const { return m_counts; }

private:
    friend class WaitPart;
    struct Joined {
        WaitPart* part;
        std::uint64_t serial; // tells a part from one made later in its place
        std::optional<Millis> deadline; // as asked for the last sleep
        bool asked = false;             // had an entry in it
        unsigned found = 0;
        bool ready = false;
    };

    void Join(WaitPart& part);
    void Leave(WaitPart& part);
    bool Joins(const WaitPart* part) const;

    const Clock& m_clock;
    Sleeper& m_sleeper;
    std::vector<Joined> m_parts;
    std::vector<WaitEntry> m_entries; // kept, so that a sleep allocates nothing
    std::uint64_t m_nextSerial = 1;
    Counts m_counts;
};
