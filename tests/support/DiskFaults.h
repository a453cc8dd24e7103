#pragma once

namespace testing_support {

// Faults of the disk under SQLite, for tests that break the store at a chosen write: once
// installed, every file SQLite opens (in any connection of the process) goes through a
// layer that counts the writes made while armed and, at the armed one, either kills the
// process, as a power cut or a kill would, or refuses it and every write after it, as a
// full disk would.
class DiskFaults {
  public:
    enum class Mode { Off, Kill, Full };

    // Makes the layer SQLite's default; call before the store is opened. Idempotent.
    static void Install();
    // Counts writes from now; the `nth` (from 1) and, for Full, every later one fail.
    static void Arm(Mode mode, int nth);
    static void Disarm();
    // Writes counted since Arm.
    static int writes();
    // True once a write has been refused.
    static bool refused();
};

}  // namespace testing_support
