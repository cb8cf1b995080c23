// Stands in for a new build's installer: a real program for this system, which only leaves a
// "<its own path>.ran" file behind to show that it was started.
#include <fstream>
#include <string>

int main(int, char** argv) {
    std::ofstream(std::string(argv[0]) + ".ran") << "installed\n";
    return 0;
}
