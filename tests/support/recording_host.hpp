// An operation host that records what an operation did to the window, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operations/frame.hpp"

namespace kestro::test_support {

// What a host recorded, or the messages among it.
using Events = std::vector<std::string>;

class RecordingHost final : public OperationHost {
 public:
  void ShowMessage(std::string_view text) override { Record("message", text); }
  void SetBusy(bool busy) override { Record("busy", busy ? "on" : "off"); }
  void Yield(std::uint64_t, std::uint64_t) override { ++yields; }
  void SetStatusText(std::string_view text) override { Record("status", text); }
  void SelectOutExt(std::string_view mask) override { Record("select", mask); }
  void SetCurrentExtension(std::string_view extension) override { Record("extension", extension); }
  void Warn(std::string_view path, std::string_view text) override {
    warnings.push_back(std::string(path) + ": " + std::string(text));
  }

  // The messages alone, in order.
  [[nodiscard]] Events Messages() const {
    Events messages;
    for (const std::string& event : events) {
      if (event.rfind("message: ", 0) == 0) messages.push_back(event.substr(9));
    }
    return messages;
  }

  Events events;    // "kind: text"
  Events warnings;  // "path: text", apart: they come beside the events of the window
  int yields = 0;

 private:
  void Record(std::string_view kind, std::string_view text) {
    events.push_back(std::string(kind) + ": " + std::string(text));
  }
};

}  // namespace kestro::test_support
