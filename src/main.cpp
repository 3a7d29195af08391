/*
 * Hands the command line to runner::main and returns its exit code.
 */
#include "Runner.h"

int main(int argc, char** argv) { return runner::main(argc, argv); }
