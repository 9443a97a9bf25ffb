// The effect's way to its editor.
#include "core/OstinEditorFactory.h"

#include "core/Ostin.h"
#include "editor/OstinEditor.h"

AEffEditor* createOstinEditor(Ostin* effect) { return new OstinEditor(effect); }
