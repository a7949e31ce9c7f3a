// Writes kavri.1 (the manual page) to standard output, from the program's own help texts.
#include <iostream>

#include "app/manual_page.h"

int main() {
  std::cout << kavri::app::manualPage(KAVRI_VERSION);
  return std::cout ? 0 : 1;
}
