#pragma once
// What a fresh install finds in the preference store before the first scene reads it.
namespace engine {
class PrefStore;
}

namespace velmorin {

/// Writes the starting contents into a newly created store: mode cards 0 to 2, every level of the
/// transport, parking and taxi, and offroad modes, and every outfit item open.
void SeedFreshInstall(engine::PrefStore& store);

}  // namespace velmorin
