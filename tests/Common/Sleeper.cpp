// A program that only waits to be ended, for the process tests.
#include <chrono>
#include <thread>

int main() {
  std::this_thread::sleep_for(std::chrono::seconds(120));
  return 0;
}
