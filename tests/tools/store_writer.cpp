// Writes an increasing counter into a preference store as fast as it can and prints every value
// right after the store reported it saved. The durability test kills it at random moments.
//
//   store_writer <store file> <key>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <store file> <key>\n", argv[0]);
        return 2;
    }
    auto store = engine::PrefStore::Open(argv[1]);
    if (!store->IsPersistent()) return 1;
    int value = store->GetInt(argv[2]);
    for (;;) {
        ++value;
        if (!store->SetInt(argv[2], value)) return 1;
        std::printf("%d\n", value);
        std::fflush(stdout);
    }
}
