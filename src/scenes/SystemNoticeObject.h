#pragma once
// The object of the system notices (SystemNotice), made once per run and kept across scenes.
namespace engine {
class Engine;
}

namespace velmorin {

/// Builds the notice object unless one is already there.
void EnsureSystemNotice(engine::Engine& e);

}  // namespace velmorin
