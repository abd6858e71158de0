#include "gui/program_start.hpp"

int main(int argc, char** argv) {
  ket::prepare_environment();
  return ket::program_start(argc, argv);
}
