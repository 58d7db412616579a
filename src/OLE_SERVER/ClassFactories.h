#pragma once

// The class factories of the coclasses of ZAPRA2020 that the server
// implements, each bound to its class.

namespace zapra::ole {

/// Registers one factory per implemented coclass with the process's server
/// (replacing earlier ones). Also makes the log writer and the counter list,
/// which exist before the first object.
void RegisterClassFactories();

} // namespace zapra::ole
