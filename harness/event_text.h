// Events as the scenario runner writes and reads them: the payload fields of
// each event in record order, integers in decimal and text in double quotes.
//
//   std::string line = "event " + std::string(Observer::EventName(id));
//   app::AppendPayloadText(line, payload);            // " 1 1", " \"Knight\" 0 5 3 100 50", ""
//   app::ParsePayload(Observer::EventID::OnPlaySound, {"1", "1"}, payload, error);
//
// Which record each event carries is the table in core/event_id.h.
#pragma once

#include "core/event_callback.h"
#include "core/event_id.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The names of the payload fields that `eventID` carries, in order; empty for none.
std::vector<std::string_view> PayloadFieldNames(Observer::EventID eventID);

// Builds the payload of `eventID` from its fields as words. False, with a
// message, when the count or a value does not fit.
bool ParsePayload(Observer::EventID eventID, const std::vector<std::string>& fields,
                  Observer::EventPayload& payload, std::string& error);

// Appends " FIELD FIELD ..." (nothing for no payload).
void AppendPayloadText(std::string& out, const Observer::EventPayload& payload);

// "text" with \" and \\ escaped and line breaks written as \n and \r.
void AppendQuoted(std::string& out, std::string_view text);

} // namespace app
