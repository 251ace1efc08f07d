#pragma once
// A sink that keeps every call as one line of text, for golden tests of the calls a writer makes:
//   Application.Sheets[1].Range["A4:C6"].Borders[1].LineStyle := 1
//   Application.Sheets[1].Range["A1:C1"].Merge
//   Application.Sheets[1].Range["A5", "C5"].Value := ("A01", "Apples", 1200)
// Texts are written in UTF-8 between double quotes, numbers in the shortest form that reads back exactly,
// switches as True or False. It refuses nothing.
#include "Automation.h"

#include <string>
#include <vector>

class RecordingSink : public AutomationSink {
public:
    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls, one a line, each ended by a line feed.
    std::string Log() const;

    void SetVisible(std::string_view receiver, bool visible) override;
    void AddWorkbook(std::string_view receiver) override;
    void DeleteSheet(std::string_view receiver, int sheet) override;
    void AddSheet(std::string_view receiver) override;
    void SetSheetName(std::string_view receiver, int sheet, std::string_view name) override;
    void SetCenterHorizontally(std::string_view receiver, int sheet, bool on) override;
    void SetTopMargin(std::string_view receiver, int sheet, double points) override;
    void SetRangeProperty(std::string_view receiver, const CallTarget& target, RangeProperty property,
                          const AutomationValue& value) override;
    void Merge(std::string_view receiver, const CallTarget& target) override;
    void SetValues(std::string_view receiver, const CallTarget& target,
                   std::span<const AutomationValue> values) override;
    void Select(std::string_view receiver, const CallTarget& target) override;

private:
    void Add(std::string_view receiver, std::string_view member, std::string_view value = {});

    std::vector<std::string> calls_;
};

// A value as the call log writes it.
std::string LoggedValue(const AutomationValue& value);
