#pragma once

class QFileDevice;

namespace hourbloom {

// Writes what `file` buffers and waits until the disk holds it, so a copy
// renamed over an older one is never an empty file after a power cut. False
// when the disk refused (full, failing).
bool syncToDisk(QFileDevice& file);

} // namespace hourbloom
