// SPDX-License-Identifier: Apache-2.0
// Running out of memory anywhere never ends the process: a short script runs once for every
// allocation it makes, with exactly that allocation failing (the global operator new of this
// program is replaced). Each run is a child process; a child that dies by a signal (an
// uncaught std::bad_alloc ends in abort) names the allocation that killed it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "TestHost.h"
#include "runner/Session.h"
#include "state/Interpreter.h"
#include "text/CodePage.h"
#include "unit/ScratchDirectory.h"

namespace {

// Allocations still to go before the one that fails; below zero: none fails.
std::atomic<long> allocationsBeforeFailure{-1};

bool FailThisAllocation() {
    if (allocationsBeforeFailure.load(std::memory_order_relaxed) < 0) return false;
    return allocationsBeforeFailure.fetch_sub(1, std::memory_order_relaxed) == 0;
}

void* Allocate(std::size_t size) {
    if (FailThisAllocation()) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (FailThisAllocation()) return nullptr;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (FailThisAllocation()) return nullptr;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Stored lines, a replayed loop (facts), a module, a jump back, an error line in a replayed
// line, built-ins, a list assignment and printing.
constexpr const char* kScript =
    "s=\"ab\"\n"
    "i=0\n"
    "#again\n"
    ":DO,i<3\n"
    "s=s+\"cd\"\n"
    "n=(LEN,s)\n"
    ":IF,i>1\n"
    "=1/0\n"
    ".\n"
    ":MODUL,\"m\"\n"
    "i=i+1\n"
    ".\n"
    "j=j+1\n"
    ":IF,j<2\n"
    ":GO,again\n"
    ".\n"
    "a;b;=1;2;\n"
    "=LEN,(STR,\"x\",5)\n"
    "=\"still running\"\n"
    "=\"still running\"\n";
constexpr const char* kModule = "k+\nt=(STR,\"y\",k)\n";

// What a child tells its parent in its exit status.
enum Child {
    kFinished = 0,
    kFinishedWithoutFailure = 10,
    kStoppedEarly = 11,
    kFinishedSilently = 12,
    kEscaped = 13,
};

// Runs the script in this (child) process with allocation `n` failing.
[[noreturn]] void RunWithFailure(long n, const std::string& script) {
    testing_support::TestHost host;
    state::Interpreter in(host, host);
    host.Output.reserve(4096);
    allocationsBeforeFailure = n;
    try {
        runner::RunScriptFile(in, script, "faults.osl");
    } catch (...) {
        // In the program this would reach std::terminate.
        _exit(kEscaped);
    }
    const bool failed = allocationsBeforeFailure.load() < 0;
    allocationsBeforeFailure = -1;
    const auto printed = [&](std::string_view line) {
        return std::count(host.Output.begin(), host.Output.end(), line) > 0;
    };
    const bool ran = printed("still running");
    const bool reported = printed(text::Utf8ToCp1251("! Не хватает памяти!"));
    // A script that could not be taken in at all runs nothing, but says why.
    const bool refused = reported && host.Output.size() == 1;
    _exit(!failed             ? kFinishedWithoutFailure
          : !(ran || refused) ? kStoppedEarly
          : !reported         ? kFinishedSilently
                              : kFinished);
}

using AllocationFaults = testing_support::ScratchDirectory;

TEST_F(AllocationFaults, NoFailingAllocationEndsTheProcess) {
    const std::string script = "faults.osl";
    Make(script, kScript);
    Make("m.osl", kModule);

    std::vector<long> aborted, stopped, silent;
    long n = 0;
    for (; n < 200000; ++n) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWithFailure(n, script);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : kEscaped;
        if (outcome == kFinishedWithoutFailure) break;
        if (outcome == kStoppedEarly) stopped.push_back(n);
        if (outcome == kFinishedSilently) silent.push_back(n);
        if (outcome != kFinished && outcome != kStoppedEarly && outcome != kFinishedSilently)
            aborted.push_back(n);
    }
    EXPECT_GT(n, 100) << "the script made too few allocations to test anything";
    std::printf("%ld failing allocations tried\n", n);
    auto list = [](const std::vector<long>& points) {
        std::string text;
        for (const long p : points) text += " " + std::to_string(p);
        return text;
    };
    EXPECT_TRUE(aborted.empty()) << aborted.size() << " of " << n
                                 << " failing allocations ended the process:" << list(aborted);
    EXPECT_TRUE(stopped.empty()) << stopped.size() << " of " << n
                                 << " failing allocations kept the script from its end:"
                                 << list(stopped);
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << n
                                << " failing allocations went by without an error line:"
                                << list(silent);
}

}  // namespace
