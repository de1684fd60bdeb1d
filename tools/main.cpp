/*
 * Passes the command-line arguments, without the program name, to RunMatEdit and returns its
 * result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/MatEditTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return swell::MatEditor::RunMatEdit(args, swell::MatEditor::DefaultMatEditHooks(), std::cout, std::cerr);
}
