// A value that glides linearly to a new target in a fixed number of steps (delay times, filter frequency).
#pragma once

// Step counts follow the process-wide sharedSampleRate at the time a time is set.
struct LinearRamp {
    float target = 0.0f;
    float riseTime = 0.0f;
    float fallTime = 0.0f;
    int riseSteps = 0;
    int fallSteps = 0;
    double current = 0.0;
    double increment = 0.0;
    int remaining = 0;
    float output = 0.0f;

    // Seconds; NaN and negative times count as 0, which still takes one step.
    void setGlideTime(float seconds);
    void setRiseTime(float seconds);
    void setFallTime(float seconds);

    // One step of the glide; a new target restarts the full count from the present position.
    // A non-finite target is ignored. Inline: mostly the ramp rests on its target, once a
    // sub-block.
    float advance(float newTarget) {
        if (newTarget != target) retarget(newTarget);
        if (remaining != 0) {
            current += increment;
            --remaining;
            output = static_cast<float>(current);
        } else {
            // At rest: the glide ends exactly on the target, whatever the rounding on the way.
            current = target;
            output = target;
        }
        return output;
    }

    // advance() with the same target would leave every field as it is.
    bool atRest() const { return remaining == 0 && current == target && output == target; }

    // Recounts the glide after a time change.
    void replan();

private:
    void retarget(float newTarget);
};
