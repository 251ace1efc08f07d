#pragma once
// The demonstration client's example scripts, as the lines each button hands to the browser library.
#include "Font.h"

#include <string>
#include <vector>

// What the examples take from the demonstration window: the customer-number bounds as typed, and the
// window's caption, colour and fonts. All texts are code page 949.
struct ExampleInputs {
    std::string Lower;
    std::string Upper;
    std::string Caption;
    TColor Color {};
    TFont Font;
    TFont ManualFont; // the font of the "Func Manual" button
};

// The third title of the manual example: a notice of who made the sample text.
extern const char* const ManualNotice;

std::vector<std::string> Ex0Script(const ExampleInputs& Inputs);
std::vector<std::string> Ex1Script(const ExampleInputs& Inputs);
std::vector<std::string> Ex2Script(const ExampleInputs& Inputs);
// The report of Ex2Script read from ".\DATA001.TXT" instead of the database.
std::vector<std::string> Ex3Script(const ExampleInputs& Inputs);
std::vector<std::string> ManualScript(const ExampleInputs& Inputs);

// The queries on the sample database; the bounds go in as string literals.
std::string CustomersQuery(const std::string& Lower, const std::string& Upper);
std::string OrdersQuery(const std::string& Lower, const std::string& Upper);

// An SQL string literal holding Text: apostrophes doubled, so no text can end the literal early.
std::string SqlStringLiteral(const std::string& Text);
