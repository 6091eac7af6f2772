#include "measure/gdi_width.hpp"

#include <mutex>
#include <string>

#include "encoding/utf8.hpp"
#include "measure/text_width.hpp"
#include "platform/win32.hpp"

namespace kestro {
namespace {

// A screen-compatible memory device context with the measure font chosen into it, kept for
// the life of the program. GDI objects belong to no thread, but a context serves one caller
// at a time.
class MeasureContext {
 public:
  MeasureContext() : dc_(::CreateCompatibleDC(nullptr)) {
    // A negative height asks for the character height, not the cell height.
    const std::wstring family(kMeasureFontFamily.begin(), kMeasureFontFamily.end());  // ASCII
    font_ = ::CreateFontW(-kMeasureFontPixelSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, family.c_str());
    if (dc_ != nullptr && font_ != nullptr) ::SelectObject(dc_, font_);
  }
  ~MeasureContext() {
    if (dc_ != nullptr) ::DeleteDC(dc_);
    if (font_ != nullptr) ::DeleteObject(font_);
  }
  MeasureContext(const MeasureContext&) = delete;
  MeasureContext& operator=(const MeasureContext&) = delete;

  int Width(const std::wstring& drawn) {
    const std::lock_guard lock(mutex_);
    if (dc_ == nullptr) return 0;
    RECT bounds{0, 0, 0, 0};
    // DrawText's own caption rules: "&" prefixes unless DT_NOPREFIX, tabs expanded to
    // eight average character widths.
    ::DrawTextW(dc_, drawn.c_str(), static_cast<int>(drawn.size()), &bounds,
                DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_LEFT | DT_TOP);
    return static_cast<int>(bounds.right - bounds.left);
  }

 private:
  std::mutex mutex_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

MeasureContext& Context() {
  static MeasureContext context;
  return context;
}

}  // namespace

int MeasureGdiLabelWidth(std::string_view win1251) {
  std::wstring drawn;
  drawn.reserve(win1251.size());
  for (const char c : win1251) {
    const int codePoint = Win1251ToCodePoint(static_cast<unsigned char>(c));
    if (codePoint >= 0) drawn.push_back(static_cast<wchar_t>(codePoint));
  }
  if (drawn.empty()) drawn = L" ";  // an empty caption measures as one space
  return Context().Width(drawn);
}

TextWidthMeasure MakeGdiTextWidthMeasure() {
  return [](std::string_view text) { return MeasureGdiLabelWidth(text); };
}

}  // namespace kestro
