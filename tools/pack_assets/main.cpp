/*
 * Hands the command line to the packer and returns its exit code.
 */
#include "tools/pack_assets/Packer.h"

int main(int argc, char** argv) {
  return assets::pack::Main(argc, argv);
}
