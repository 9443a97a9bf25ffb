// The plug-in's 183 parameters, with the engine values and texts that differ from their types' defaults.
#pragma once

#include "params/bm_paramManager.h"

class OstinParameterManager : public bm_paramManager
{
public:
    OstinParameterManager();
    ~OstinParameterManager() override;

    float getEngineValue(int index) override;
    // Solo shows "Off" or "V<n>"; delay times show four-digit milliseconds or the note value. These texts
    // take at most length characters with the terminator at text[length]; all others follow formatValue.
    void getDisplay(int index, char* text, int length) override;
    // Pitches, thresholds, delay times and tempo go to the editor as plain values.
    bool isPlainForEditor(int index) override;

private:
    void registerGlobals();
};
