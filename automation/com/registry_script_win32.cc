#include <cwctype>
#include <string_view>
#include <vector>

#include "automation/com/com_module.h"
#include "automation/com/registry_script.h"

namespace automation::com {

namespace {

struct ScriptKey {
  std::wstring name;
  bool no_remove = false;
  bool force_remove = false;
  bool has_default = false;
  std::wstring default_value;
  std::vector<std::pair<std::wstring, std::wstring>> values;
  std::vector<ScriptKey> keys;
};

class ScriptReader {
 public:
  explicit ScriptReader(std::wstring_view text) : text_(text) {}

  // The top-level roots with their keys; false on a syntax error.
  bool ReadRoots(std::vector<std::pair<HKEY, ScriptKey>>* roots) {
    std::wstring token;
    while (Next(&token)) {
      HKEY root = RootOf(token);
      ScriptKey key;
      if (!root || !Expect(L"{") || !ReadBody(&key)) return false;
      roots->emplace_back(root, std::move(key));
    }
    return ok_;
  }

 private:
  static HKEY RootOf(const std::wstring& name) {
    if (name == L"HKCR" || name == L"HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    if (name == L"HKCU" || name == L"HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (name == L"HKLM" || name == L"HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    return nullptr;
  }

  // Reads keys and values up to the closing brace.
  bool ReadBody(ScriptKey* parent) {
    std::wstring token;
    while (Next(&token)) {
      if (token == L"}") return true;
      if (token == L"val") {
        std::wstring name, value;
        if (!Next(&name) || !Expect(L"=") || !ReadValue(&value)) return false;
        parent->values.emplace_back(name, value);
        continue;
      }
      ScriptKey key;
      if (token == L"NoRemove" || token == L"ForceRemove") {
        key.no_remove = token == L"NoRemove";
        key.force_remove = token == L"ForceRemove";
        if (!Next(&token)) return false;
      }
      key.name = token;
      if (Peek() == L'=') {
        Expect(L"=");
        if (!ReadValue(&key.default_value)) return false;
        key.has_default = true;
      }
      if (Peek() == L'{') {
        Expect(L"{");
        if (!ReadBody(&key)) return false;
      }
      parent->keys.push_back(std::move(key));
    }
    return false;  // no closing brace
  }

  // "s 'text'": only string values are written by our scripts.
  bool ReadValue(std::wstring* value) {
    std::wstring type;
    return Next(&type) && type == L"s" && Next(value);
  }

  bool Expect(std::wstring_view wanted) {
    std::wstring token;
    if (Next(&token) && token == wanted) return true;
    ok_ = false;
    return false;
  }

  wchar_t Peek() {
    SkipSpace();
    return at_ < text_.size() ? text_[at_] : L'\0';
  }

  void SkipSpace() {
    while (at_ < text_.size() && std::iswspace(text_[at_])) ++at_;
  }

  bool Next(std::wstring* token) {
    token->clear();
    SkipSpace();
    if (at_ >= text_.size()) return false;
    wchar_t c = text_[at_];
    // A brace alone opens or closes a block; "{guid}" is a name.
    bool alone = at_ + 1 >= text_.size() || std::iswspace(text_[at_ + 1]);
    if (((c == L'{' || c == L'}') && alone) || c == L'=') {
      token->assign(1, c);
      ++at_;
      return true;
    }
    if (c == L'\'') {
      for (++at_; at_ < text_.size(); ++at_) {
        if (text_[at_] == L'\'') {
          if (at_ + 1 < text_.size() && text_[at_ + 1] == L'\'') {
            *token += L'\'';
            ++at_;
            continue;
          }
          ++at_;
          return true;
        }
        *token += text_[at_];
      }
      ok_ = false;  // unterminated quote
      return false;
    }
    while (at_ < text_.size() && !std::iswspace(text_[at_]) && text_[at_] != L'=') {
      *token += text_[at_++];
    }
    return true;
  }

  std::wstring_view text_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

HRESULT FromStatus(LSTATUS status) {
  return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

HRESULT WriteKey(HKEY parent, const ScriptKey& key) {
  if (key.force_remove) RegDeleteTreeW(parent, key.name.c_str());
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &handle, nullptr);
  if (status != ERROR_SUCCESS) return FromStatus(status);
  if (key.has_default) status = SetString(handle, nullptr, key.default_value);
  for (const auto& [name, value] : key.values) {
    if (status == ERROR_SUCCESS) status = SetString(handle, name.c_str(), value);
  }
  HRESULT hr = FromStatus(status);
  for (const ScriptKey& child : key.keys) {
    if (SUCCEEDED(hr)) hr = WriteKey(handle, child);
  }
  RegCloseKey(handle);
  return hr;
}

// Removes what the script wrote; a key that is already gone is no error.
HRESULT RemoveKey(HKEY parent, const ScriptKey& key) {
  if (!key.no_remove) {
    LSTATUS status = RegDeleteTreeW(parent, key.name.c_str());
    return status == ERROR_FILE_NOT_FOUND ? S_OK : FromStatus(status);
  }
  HKEY handle = nullptr;
  LSTATUS status = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &handle);
  if (status == ERROR_FILE_NOT_FOUND) return S_OK;
  if (status != ERROR_SUCCESS) return FromStatus(status);
  HRESULT hr = S_OK;
  for (const auto& value : key.values) RegDeleteValueW(handle, value.first.c_str());
  for (const ScriptKey& child : key.keys) {
    if (SUCCEEDED(hr)) hr = RemoveKey(handle, child);
  }
  RegCloseKey(handle);
  return hr;
}

// The script resource as text (UTF-8 or ASCII in the file).
bool LoadScript(int id, std::wstring* text) {
  HMODULE module = ThisModule();
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;
  int size = static_cast<int>(SizeofResource(module, resource));
  int length = MultiByteToWideChar(CP_UTF8, 0, bytes, size, nullptr, 0);
  text->assign(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes, size, text->data(), length);
  return true;
}

void Substitute(std::wstring* text, const ScriptValues& values) {
  for (const auto& [name, value] : values) {
    std::wstring placeholder = L"%" + name + L"%";
    for (std::size_t at = text->find(placeholder); at != std::wstring::npos;
         at = text->find(placeholder, at + value.size())) {
      text->replace(at, placeholder.size(), value);
    }
  }
}

}  // namespace

HRESULT ApplyRegistryScript(int id, const ScriptValues& values, bool register_keys) {
  std::wstring text;
  if (!LoadScript(id, &text)) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  Substitute(&text, values);
  std::vector<std::pair<HKEY, ScriptKey>> roots;
  if (!ScriptReader(text).ReadRoots(&roots)) return E_INVALIDARG;
  HRESULT result = S_OK;
  for (const auto& [root, body] : roots) {
    for (const ScriptKey& key : body.keys) {
      // Removal goes on past a failure, so that as much as possible goes.
      HRESULT hr = register_keys ? WriteKey(root, key) : RemoveKey(root, key);
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
      if (FAILED(result) && register_keys) return result;
    }
  }
  return result;
}

}  // namespace automation::com
