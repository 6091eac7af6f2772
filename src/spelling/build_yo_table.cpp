// kestro-yo-table SAFE NOT_SAFE TABLE: expands the two word lists of the ё dictionary into
// the table the program loads (spelling/yo_table.hpp). Run by the build.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "spelling/yo_table.hpp"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kestro-yo-table SAFE NOT_SAFE TABLE\n";
    return 2;
  }
  try {
    const std::string table = kestro::BuildYoTable(ReadAll(argv[1]), ReadAll(argv[2]));
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "# Words with ё, from the eyo-kernel dictionary (MIT licence: kestro-yo.LICENSE).\n"
           "# A word, a tab, and what it does to a word in lower case, then to a capitalised\n"
           "# one: + restore, ? suggest, . nothing.\n"
        << table;
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "kestro-yo-table: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
