#pragma once

namespace hourbloom {

// Registers the files built into the executable (sounds, documents, icons).
// Call once before the first lookup; calling again does no harm.
void initEmbeddedResources();

} // namespace hourbloom
