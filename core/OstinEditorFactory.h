// The editor's constructor as the effect sees it; null when the build has no editor.
#pragma once

class AEffEditor;
class Ostin;

AEffEditor* createOstinEditor(Ostin* effect);
