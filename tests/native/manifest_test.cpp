// The program's manifest, read as XML with its namespaces: the DPI awareness sits in an
// application element of the asm.v3 namespace (an application element of asm.v1 keeps
// Windows XP from starting the program), with both values Windows reads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kAsmV1 = "urn:schemas-microsoft-com:asm.v1";
constexpr const char* kAsmV3 = "urn:schemas-microsoft-com:asm.v3";
constexpr const char* kSettings2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const char* kSettings2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings";

struct Element {
  std::string Namespace;
  std::string Name;    // without its prefix
  std::string Path;    // the local names from the root, joined by '/'
  std::string Text;    // the character data directly inside it, trimmed
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Every element of a well-formed document, in document order, with the namespace its
// prefix (or the default namespace in scope) resolves to. Comments, the declaration and
// processing instructions are skipped. An empty result means the document is not well formed.
std::vector<Element> ParseElements(const std::string& xml) {
  struct Open {
    std::map<std::string, std::string> Scope;  // prefix ("" the default) -> namespace
    std::size_t Index;
  };
  std::vector<Element> elements;
  std::vector<Open> open;
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t lt = xml.find('<', at);
    const std::string text = xml.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
    if (!open.empty()) elements[open.back().Index].Text += text;
    else if (!Trim(text).empty()) return {};
    if (lt == std::string::npos) break;
    if (xml.compare(lt, 4, "<!--") == 0) {
      const std::size_t end = xml.find("-->", lt);
      if (end == std::string::npos) return {};
      at = end + 3;
      continue;
    }
    const std::size_t gt = xml.find('>', lt);
    if (gt == std::string::npos) return {};
    std::string tag = xml.substr(lt + 1, gt - lt - 1);
    at = gt + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    if (tag[0] == '/') {
      if (open.empty()) return {};
      const Element& top = elements[open.back().Index];
      std::string closing = Trim(tag.substr(1));
      const auto colon = closing.find(':');
      if ((colon == std::string::npos ? closing : closing.substr(colon + 1)) != top.Name) return {};
      elements[open.back().Index].Text = Trim(top.Text);
      open.pop_back();
      continue;
    }
    const bool empty = tag.back() == '/';
    if (empty) tag.pop_back();
    std::istringstream parts(tag);
    std::string qualified;
    parts >> qualified;
    std::map<std::string, std::string> scope = open.empty() ? std::map<std::string, std::string>{} : open.back().Scope;
    // Attributes: name="value" or name='value'.
    std::size_t pos = qualified.size();
    while (true) {
      const std::size_t eq = tag.find('=', pos);
      if (eq == std::string::npos) break;
      const std::string name = Trim(tag.substr(pos, eq - pos));
      const std::size_t quote = tag.find_first_of("\"'", eq);
      if (quote == std::string::npos) return {};
      const std::size_t close = tag.find(tag[quote], quote + 1);
      if (close == std::string::npos) return {};
      const std::string value = tag.substr(quote + 1, close - quote - 1);
      if (name == "xmlns") scope[""] = value;
      else if (name.rfind("xmlns:", 0) == 0) scope[name.substr(6)] = value;
      pos = close + 1;
    }
    const auto colon = qualified.find(':');
    const std::string prefix = colon == std::string::npos ? "" : qualified.substr(0, colon);
    if (!scope.count(prefix) && !prefix.empty()) return {};
    Element element;
    element.Namespace = scope[prefix];
    element.Name = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    element.Path = (open.empty() ? std::string() : elements[open.back().Index].Path + "/") + element.Name;
    elements.push_back(element);
    if (!empty) open.push_back({scope, elements.size() - 1});
  }
  if (!open.empty()) return {};
  return elements;
}

std::string ReadManifest() {
  std::ifstream file(MORVANE_MANIFEST_PATH, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The values of the awareness elements, as Windows finds them: under assembly (asm.v1) /
// application (asm.v3) / windowsSettings (asm.v3), each element in its own namespace.
struct Awareness {
  std::vector<std::string> DpiAware;
  std::vector<std::string> DpiAwareness;
  int ApplicationsOutsideV3 = 0;  // application elements directly under the root not in asm.v3
};

Awareness ReadAwareness(const std::vector<Element>& elements) {
  Awareness found;
  for (const Element& element : elements) {
    if (element.Path == "assembly/application" && element.Namespace != kAsmV3) ++found.ApplicationsOutsideV3;
    if (element.Path == "assembly/application/windowsSettings/dpiAware" && element.Namespace == kSettings2005) {
      found.DpiAware.push_back(element.Text);
    }
    if (element.Path == "assembly/application/windowsSettings/dpiAwareness" && element.Namespace == kSettings2016) {
      found.DpiAwareness.push_back(element.Text);
    }
  }
  return found;
}

}  // namespace

TEST(Manifest, DeclaresPerMonitorAwarenessInTheAsmV3Namespace) {
  const std::vector<Element> elements = ParseElements(ReadManifest());
  ASSERT_FALSE(elements.empty()) << "res/morvane.manifest is not well formed";
  EXPECT_EQ(elements.front().Path, "assembly");
  EXPECT_EQ(elements.front().Namespace, kAsmV1);
  const Awareness awareness = ReadAwareness(elements);
  EXPECT_EQ(awareness.ApplicationsOutsideV3, 0);
  for (const Element& element : elements) {
    if (element.Path == "assembly/application" || element.Path == "assembly/application/windowsSettings") {
      EXPECT_EQ(element.Namespace, kAsmV3) << element.Path;
    }
  }
  EXPECT_EQ(awareness.DpiAware, std::vector<std::string>{"true/pm"});
  EXPECT_EQ(awareness.DpiAwareness, std::vector<std::string>{"PerMonitorV2, PerMonitor"});
}

// The reading itself tells the placements apart: the same elements under an application
// element that inherits asm.v1, or with the settings' namespace missing, are not found.
TEST(Manifest, TheReadingTellsTheNamespacesApart) {
  const std::string head = "<?xml version=\"1.0\"?><assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\">";
  const std::string settings =
      "<windowsSettings><dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>"
      "</windowsSettings>";
  const Awareness inV1 = ReadAwareness(ParseElements(head + "<application>" + settings + "</application></assembly>"));
  EXPECT_EQ(inV1.ApplicationsOutsideV3, 1);
  const Awareness prefixed = ReadAwareness(ParseElements(
      head + "<v3:application xmlns:v3=\"urn:schemas-microsoft-com:asm.v3\"><v3:windowsSettings>"
             "<ws:dpiAware xmlns:ws=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</ws:dpiAware>"
             "</v3:windowsSettings></v3:application></assembly>"));
  EXPECT_EQ(prefixed.ApplicationsOutsideV3, 0);
  EXPECT_EQ(prefixed.DpiAware, std::vector<std::string>{"true/pm"});
  const Awareness bare = ReadAwareness(ParseElements(
      head + "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings><dpiAware>true</dpiAware>"
             "</windowsSettings></application></assembly>"));
  EXPECT_TRUE(bare.DpiAware.empty());
  EXPECT_TRUE(ParseElements(head + "<application>").empty());
}
