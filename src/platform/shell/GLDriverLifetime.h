#pragma once

namespace vek {

// Under LeakSanitizer the GL driver's libraries stay loaded to the end: unloaded, what the driver keeps for
// the process's life is reported as leaked from frames no one can name. Call once a context exists;
// nothing in other builds.
void KeepGLDriverLoaded();

} // namespace vek
