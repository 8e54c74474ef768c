// The app's own sources, compiled into the test program (the executable's main() stays out).
#include "../../app/CommandLine.cpp"
#include "../../app/EngineCheck.cpp"
