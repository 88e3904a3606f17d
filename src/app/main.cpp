/*
 * Passes the command line to Application::Main and exits with its result.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
    return Quorvane::Application::Main(argc, argv);
}
