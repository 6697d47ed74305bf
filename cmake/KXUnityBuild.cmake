# Sources that stay out of the unity batches (kx_unity_build) and are compiled one by one.
# Xlib's headers define macros (None, Bool, Status, Success) that clash with the names of the files
# beside them. The others hold a file-local name (in an unnamed namespace, or static) that another
# file of the same target holds too, or that a header declares: in one batch the two would clash.
# Such a file joins the batches once its file-local names are its own.

# kxplatform: Xlib
kx_unity_skip(kxplatform
    ZirazoEditor/KXFramework/Platform/Windows/X11VanishedWindows.cpp
    ZirazoEditor/KXFramework/Platform/Windows/SplashWindow.cpp
    ZirazoEditor/KXFramework/Platform/Windows/SurfaceWindow.cpp
    ZirazoEditor/KXFramework/Platform/Drawing/X11PixelRead.cpp
    ZirazoEditor/KXFramework/Platform/Drawing/ScreenReadBack.cpp
    ZirazoEditor/KXFramework/Platform/Windows/NativeWindow.cpp
    ZirazoEditor/KXFramework/Platform/Windows/WindowMessages.cpp
)

# kxplatform: file-local names another file holds too
kx_unity_skip(kxplatform
    ZirazoEditor/KXFramework/Platform/Processes/FileChooserProcess.cpp
    ZirazoEditor/KXFramework/Platform/Processes/SingleInstance.cpp
    ZirazoEditor/KXFramework/Platform/Windows/VirtualKeys.cpp
)

# kxcore: file-local names another file holds too
kx_unity_skip(kxcore
    ZirazoEditor/KXFramework/Notification/NotificationCenterManager.cpp
)

# engine: file-local names another file holds too
kx_unity_skip(engine
    ZirazoEditor/Panel/Engine/Librarian/ZirazoDescriptor.cpp
    ZirazoEditor/Panel/Engine/PatchRecordConverters.cpp
    ZirazoEditor/Panel/Engine/PatchRecordLoading.cpp
    ZirazoEditor/Panel/Engine/VX21MidiUtils.cpp
    ZirazoEditor/Panel/UI/DriverCommon/ZirazoManager.cpp
)

# kxui: file-local names another file holds too
kx_unity_skip(kxui
    ZirazoEditor/KXFramework/ControlBase/Control/ControlCreation.cpp
    ZirazoEditor/KXFramework/ControlBase/Control/ControlInvalidation.cpp
    ZirazoEditor/KXFramework/ControlBase/Control/ControlLayout.cpp
    ZirazoEditor/KXFramework/ControlBase/Control/ControlLooks.cpp
    ZirazoEditor/KXFramework/ControlBase/Control/ControlPaint.cpp
    ZirazoEditor/KXFramework/ControlBase/SkinStorage/JsonDescriptorWriter.cpp
    ZirazoEditor/KXFramework/ControlBase/Windowing/KeyNames.cpp
    ZirazoEditor/KXFramework/ControlBase/Looks/LookDrawing.cpp
    ZirazoEditor/KXFramework/ControlBase/Looks/VisualPart.cpp
    ZirazoEditor/KXFramework/ControlBase/SkinStorage/XmlSkinValues.cpp
    ZirazoEditor/KXFramework/SkinEditor/AppChildrenPanel.cpp
    ZirazoEditor/KXFramework/SkinEditor/AppEditDlg.cpp
    ZirazoEditor/KXFramework/Controls/Button.cpp
    ZirazoEditor/KXFramework/Controls/ButtonTiming.cpp
    ZirazoEditor/KXFramework/Controls/List/CheckedListBox.cpp
    ZirazoEditor/KXFramework/SkinEditor/ColorizerColorSelectorPanel.cpp
    ZirazoEditor/KXFramework/SkinEditor/ColorizerEditPanel.cpp
    ZirazoEditor/KXFramework/Controls/List/ComboBox.cpp
    ZirazoEditor/KXFramework/SkinEditor/ControlEditDlgSetUp.cpp
    ZirazoEditor/KXFramework/SkinEditor/ControlEditStringPropertyPanel.cpp
    ZirazoEditor/KXFramework/Controls/EditorButton.cpp
    ZirazoEditor/KXFramework/Controls/FiFoTextPanel.cpp
    ZirazoEditor/KXFramework/SkinEditor/FontSelectionPanel.cpp
    ZirazoEditor/KXFramework/Controls/List/ListBoxInput.cpp
    ZirazoEditor/KXFramework/Controls/List/ListBoxItem.cpp
    ZirazoEditor/KXFramework/Controls/List/ListBoxRows.cpp
    ZirazoEditor/KXFramework/Controls/Menu/MainMenu.cpp
    ZirazoEditor/KXFramework/Controls/Menu/PopupMenu.cpp
    ZirazoEditor/KXFramework/Controls/List/MultiColumnListBox.cpp
    ZirazoEditor/KXFramework/SkinEditor/NonClientListEditPanel.cpp
    ZirazoEditor/KXFramework/SkinEditor/PartEditPanel.cpp
    ZirazoEditor/KXFramework/Controls/ScrollView.cpp
    ZirazoEditor/KXFramework/Controls/ScrollViewLayout.cpp
    ZirazoEditor/KXFramework/Controls/ScrollbarInput.cpp
    ZirazoEditor/KXFramework/SkinEditor/SizeOrPositionPanel.cpp
    ZirazoEditor/KXFramework/Controls/Splitter.cpp
    ZirazoEditor/KXFramework/Controls/TextBoxKeys.cpp
    ZirazoEditor/KXFramework/Renderer/Gdi/GDIRenderer.cpp
    ZirazoEditor/KXFramework/Renderer/RenderState.cpp
)

# velmora_app: file-local names another file holds too
kx_unity_skip(velmora_app
    ZirazoEditor/Panel/UI/AboutPanel.cpp
    ZirazoEditor/Panel/UI/DeviceView.cpp
    ZirazoEditor/Panel/UI/DeviceViewZirazoFiles.cpp
    ZirazoEditor/Panel/UI/DriverCommon/MainControl.cpp
    ZirazoEditor/Panel/UI/EditorArpPanel.cpp
    ZirazoEditor/Panel/UI/EditorEnvelopPanel.cpp
    ZirazoEditor/Panel/UI/EditorEnvelopesPanel.cpp
    ZirazoEditor/Panel/UI/EditorFilterPanel.cpp
    ZirazoEditor/Panel/UI/EditorKBOctavePanel.cpp
    ZirazoEditor/Panel/UI/EditorMixerSettings.cpp
    ZirazoEditor/Panel/UI/EditorModulationSourcePanel.cpp
    ZirazoEditor/Panel/UI/EditorOSCPanels.cpp
    ZirazoEditor/Panel/UI/EditorPanel.cpp
    ZirazoEditor/Panel/UI/EditorRadioSelector.cpp
    ZirazoEditor/Panel/UI/GlobalSettingsPanel.cpp
    ZirazoEditor/Panel/UI/IncDecButtonsSelectionControl.cpp
    ZirazoEditor/Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibrarianPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibrarianZirazosPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibrariesListPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibraryPackEditPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibraryPacksPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/RenameImportFileDialog.cpp
    ZirazoEditor/Panel/UI/Librarian/SaveToLibraryDialog.cpp
    ZirazoEditor/Panel/UI/Librarian/SendZirazoPackPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/ZirazoBrowserPanel.cpp
    ZirazoEditor/Panel/UI/Librarian/ZirazoTagsEditorPanel.cpp
    ZirazoEditor/Panel/UI/ScrollableTextBoxParentControl.cpp
    ZirazoEditor/Panel/UI/SequenceEditPanel.cpp
    ZirazoEditor/Panel/UI/SequencerNotePoolPanels.cpp
    ZirazoEditor/Panel/UI/SequencerStepEditPanel.cpp
)
