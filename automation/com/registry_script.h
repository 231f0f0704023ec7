#pragma once
// Registry scripts: the keys and values a server writes at registration,
// kept as resources of type "REGISTRY" in the server's DLL.
//
//   HKCR
//   {
//     NoRemove CLSID                 <- kept at removal, only what is inside goes
//     {
//       ForceRemove {guid} = s 'Name'  <- deleted with everything below, written afresh
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// Names and texts may be quoted with '...' ('' is a quote). "%NAME%" is
// replaced by the value given for NAME before the script is read.

#include <ole2.h>
#include <windows.h>

#include <map>
#include <string>

namespace automation::com {

using ScriptValues = std::map<std::wstring, std::wstring>;

// Writes (register) or removes the keys of script resource `id` of this
// module. S_OK, or the error of the first step that failed.
HRESULT ApplyRegistryScript(int id, const ScriptValues& values, bool register_keys);

}  // namespace automation::com
