#include "audio/audio_device.h"

std::vector<uint32_t> AudioDevice::discarded;
uint32_t AudioDevice::generation = 0;

gxtkSample::gxtkSample(uint32_t newBuffer) { SetBuffer(newBuffer); }

gxtkSample::~gxtkSample() { QueueBufferForDeletion(); }

void gxtkSample::SetBuffer(uint32_t newBuffer) {
    buffer = newBuffer;
    generation = AudioDevice::generation;
}

void gxtkSample::Discard() { QueueBufferForDeletion(); }

void gxtkSample::QueueBufferForDeletion() {
    if (buffer == 0) return;
    // A buffer of a device that is gone went with its context.
    if (generation == AudioDevice::generation) AudioDevice::discarded.push_back(buffer);
    buffer = 0;
}
