#pragma once

#include <string>

#include "Dsp.h"

// Finishing and measuring: every file leaves here with clean ends and a known level.
namespace soundgen {

struct Levels {
    double seconds = 0.0;
    double peakDb = -120.0;     // highest sample
    double rmsDb = -120.0;      // over the whole sound
    double loudestDb = -120.0;  // RMS of the loudest 50 ms above 250 Hz: how loud it strikes
                                // the ear on a phone
    double startDb = -120.0;    // the first sample
    double endDb = -120.0;      // peak of the last 5 ms
};

double ToDb(double amplitude);
Levels Measure(const Buffer& b);

// An effect: cuts the near-silent tail, closes it with a short fade to exactly 0, and sets
// the loudest 50 ms to `loudestDb` without letting a peak above -1 dBFS.
void FinishEffect(Buffer& b, double loudestDb);
// A loop: removes any offset and sets its overall RMS above 250 Hz (what a phone plays),
// peaks kept under -1 dBFS. Nothing is faded: the end runs into the start.
void FinishLoop(Buffer& b, double heardRmsDb);

// 16-bit PCM mono WAV. Returns false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace soundgen
