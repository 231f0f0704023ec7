' A host of DeviceCatalog.dll as a script: its host object is a VBScript
' class, which the catalog calls back by name. Loads the catalog folder given
' as the first argument, walks the deviceinfo nodes and prints each
' attribute as name=value.
'   cscript //nologo catalog_host.vbs C:\Tools\Catalog
Option Explicit

Class CatalogHost
  Public Folder

  Public Property Get CatalogPath
    CatalogPath = Folder
  End Property

  Public Function ReadINIString(section, key, defaultValue)
    ReadINIString = defaultValue
  End Function

  Public Function Translate(text)
    Translate = text
  End Function

  Public Sub ShowPopupMenu(menuName, x, y)
  End Sub
End Class

Dim host, catalog, nodes, node, attribute, i, j, walked, first
Set host = New CatalogHost
host.Folder = WScript.Arguments(0)

Set catalog = CreateObject("ORNDeviceCatalog5.CatalogInterface")
WScript.Echo "Init: " & catalog.Init(host)
WScript.Echo "GetCatalogPath: " & catalog.GetCatalogPath()

Set nodes = catalog.Query("//deviceinfo")
WScript.Echo "deviceinfo nodes: " & nodes.length
For i = 0 To nodes.length - 1
  Set node = nodes.item(i)
  For j = 0 To node.attributes.length - 1
    Set attribute = node.attributes.item(j)
    WScript.Echo attribute.nodeName & "=" & attribute.text
  Next
Next

' The same nodes once more, as a DOM user walks a list.
walked = 0
nodes.reset
Set node = nodes.nextNode
Do Until node Is Nothing
  If node.getAttribute("id") <> node.attributes.getNamedItem("id").text Then
    WScript.Echo "getAttribute and getNamedItem differ"
  End If
  walked = walked + 1
  Set node = nodes.nextNode
Loop
WScript.Echo "walked: " & walked

' For Each, and item as the list's default member.
walked = 0
For Each node In nodes
  walked = walked + 1
Next
WScript.Echo "For Each: " & walked & ", nodes(0): " & nodes(0).nodeName

Set first = nodes.item(0)
WScript.Echo "first: " & first.nodeName & " type " & first.nodeType & _
  " parent " & first.parentNode.nodeName & " children " & first.childNodes.length
WScript.Echo "selectSingleNode: " & first.selectSingleNode("@name").text
WScript.Echo "past the end is Nothing: " & (nodes.item(nodes.length) Is Nothing)
WScript.Echo "invalid XPath is Nothing: " & (catalog.Query("//[") Is Nothing)

WScript.Echo "Behaviour: " & catalog.Behaviour
catalog.Behaviour = &H410
WScript.Echo "Behaviour after put: " & catalog.Behaviour
catalog.SetBehaviour 0
WScript.Echo "Behaviour after SetBehaviour 0: " & catalog.Behaviour

On Error Resume Next
catalog.Select "//deviceinfo"
WScript.Echo "Select: " & Err.Description
Err.Clear
On Error GoTo 0

WScript.Echo "ResetCache: " & catalog.ResetCache("")
WScript.Echo "ResetCache again: " & catalog.ResetCache("")

' A node keeps its document after the catalog is gone.
Set catalog = Nothing
WScript.Echo "after the catalog: " & first.getAttribute("name")
