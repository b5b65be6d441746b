/*
 * Finds the tray switch among the command line's words and asks Windows to start the program again
 * with that switch, through a replaceable registration that defaults to RegisterApplicationRestart
 * so that tests can see the call.
 */
#include "shell/restart.h"

#include <cwctype>
#include <utility>

namespace {

HRESULT RegisterWithWindows(const wchar_t* commandLine, DWORD flags) {
  return RegisterApplicationRestart(commandLine, flags);
}

RestartRegistration registration = RegisterWithWindows;

// Fails unless both strings run out together, so "/tra" and "/trays" do not match "/tray".
bool SameIgnoringCase(const wchar_t* word, size_t length, const wchar_t* other) {
  size_t i = 0;
  for (; i < length && other[i]; ++i)
    if (std::towlower(word[i]) != std::towlower(other[i])) return false;
  return i == length && !other[i];
}

}  // namespace

bool StartsInTray(const wchar_t* commandLine) {
  if (!commandLine) return false;
  // Words split on whitespace only and quotes mean nothing, so "\"/tray x\"" yields the word
  // "\"/tray" and does not match.
  for (const wchar_t* at = commandLine; *at;) {
    while (*at && std::iswspace(*at)) ++at;
    const wchar_t* word = at;
    while (*at && !std::iswspace(*at)) ++at;
    if (at > word && SameIgnoringCase(word, static_cast<size_t>(at - word), kStartInTraySwitch)) return true;
  }
  return false;
}

void RegisterForRestart() {
  // Nothing to do about a refusal: the program runs as well without it.
  if (registration) registration(kStartInTraySwitch, 0);
}

RestartRegistration SetRestartRegistration(RestartRegistration replacement) {
  return std::exchange(registration, std::move(replacement));
}
