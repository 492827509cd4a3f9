// publisher-sim: the publisher's servers on the loopback interface, for local runs.
//   publisher-sim [--port N] [--fail ROUTE=MODE]... [--quiet]
// Port 0 takes a free port. The address is printed on start; Ctrl-C stops.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "PublisherSim.h"

namespace {

void usage() {
    std::cerr << "usage: publisher-sim [--port N] [--fail ROUTE=MODE]... [--quiet]\n"
                 "  MODE: refuse | timeout[:MS] | 500 | truncated | notjson | oversized[:BYTES] | slow:MS\n"
                 "  ROUTE: consent, consent/report, privacy, getAuth/index, campaign/viewMoreapps,\n"
                 "         campaign/view, sendData/..., images, redirect, or * for all\n";
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    bool quiet = false;
    pubsim::PublisherSim sim;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given last without its value fails this test and ends in the usage branch with
        // exit code 2.
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--fail" && i + 1 < argc) {
            const std::string option = argv[++i];
            const auto eq = option.find('=');
            // The first '=' splits the option: "images=slow:200" gives route "images" and mode
            // "slow:200". With no '=' the result is empty, so a missing mode and an unparsable one
            // share the error path below.
            const auto failure = eq == std::string::npos ? std::nullopt : pubsim::parseFailure(option.substr(eq + 1));
            if (!failure) {
                std::cerr << "publisher-sim: bad --fail " << option << "\n";
                usage();
                return 2;
            }
            sim.setFailure(option.substr(0, eq), *failure);
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            usage();
            // Asking for help counts as success; an unknown argument exits with 2, like a bad
            // --fail.
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // Signals go to sigwait below, not to the server's threads (which inherit this mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before sim.start: a thread created earlier would leave these signals unblocked,
    // and Ctrl-C could kill the process instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!quiet) {
        sim.setObserver([](const pubsim::RecordedRequest& r) {
            // The line is built whole and written with one fputs, so output from concurrent
            // requests cannot split it.
            std::string line = "[publisher-sim] " + r.method + " " + r.path;
            if (!r.query.empty()) line += "?" + r.query;
            if (!r.body.empty()) line += " body: " + r.body;
            line += "  (" + r.route + ")\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
        });
    }
    if (!sim.start(port)) {
        std::cerr << "publisher-sim: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Prints baseUrl rather than port, which is still 0 when a free port was requested.
    std::cout << "publisher-sim listening on " << sim.baseUrl() << std::endl;

    int sig = 0;
    // Blocks until SIGINT or SIGTERM, so stop runs as ordinary code, free of signal handler
    // limits.
    sigwait(&stopSignals, &sig);
    sim.stop();
    return 0;
}
