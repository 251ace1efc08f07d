#pragma once
// The demonstration window's inputs as designed: default bounds, caption, colour and fonts.
#include "ExampleScripts.h"

inline ExampleInputs DesignedInputs()
{
    ExampleInputs inputs;
    inputs.Lower = "0000000";
    inputs.Upper = "9999999";
    inputs.Caption = "Form1";
    inputs.Color = clBtnFace;
    inputs.Font.Name = "MS Sans Serif";
    inputs.Font.Size = 8;
    inputs.Font.Color = clWindowText;
    inputs.ManualFont = inputs.Font;
    inputs.ManualFont.Name = "\xB1\xBC\xB8\xB2\xC3\xBC"; // 굴림체
    return inputs;
}
