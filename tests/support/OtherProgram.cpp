#include "support/OtherProgram.h"

#include <signal.h>

#include "support/TestSupport.h"

namespace TestEnv {

OtherProgram::OtherProgram(int x, int y, int width, int height, const std::string& colour,
                           const std::string& title)
    : program_({TestBinDir() + "/Platform/user/ColourWindow", std::to_string(x), std::to_string(y),
                std::to_string(width), std::to_string(height), colour, title}) {}

OtherProgram::~OtherProgram() { program_.Stop(SIGTERM); }

bool OtherProgram::Shown() { return program_.Started() && program_.LineWith("shown").rfind("shown", 0) == 0; }

}  // namespace TestEnv
