// stbsim: a simulated set-top box on a serial device, for tests and for trying the program
// without hardware. Runs until killed.
#include <cstdio>

#include "box.h"

int main(int argc, char **argv) {
    stbsim::Options options;
    std::string message;
    if (!stbsim::parseOptions(argc, argv, options, message)) {
        const bool help = message.rfind("usage:", 0) == 0;
        std::fputs(message.c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    stbsim::Line line;
    if (!line.open(options.device, message)) {
        std::fprintf(stderr, "stbsim: %s\n", message.c_str());
        return 1;
    }
    line.setBaud(options.baud);
    stbsim::Box box(options, line);
    if (!box.loadFlash(message)) {
        std::fprintf(stderr, "stbsim: %s\n", message.c_str());
        return 1;
    }
    box.run();
}
