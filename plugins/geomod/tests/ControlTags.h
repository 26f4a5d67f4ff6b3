/*
 * Gives test code a constant table that turns a control's zero-based index into its tag string,
 * with no functions and no state that changes.
 */
#pragma once
// The tags of the editor figure's 60 controls, in index order, as the front
// end names them.

namespace geomod {
namespace test {

// Position is the only link between a tag and its index, so inserting, removing or reordering an
// entry shifts the ones after it: DecreaseGroupLevelButton is 0, ModelFreqEditBox 54 and
// AddCouplingMenu 59. The explicit size catches a surplus entry at compile time, but a dropped one
// still compiles and leaves a null pointer at the end. Being inline, the array is one shared
// object however many sources include the header.
inline const char* const kControlTags[60] = {
    "DecreaseGroupLevelButton", "IncreaseGroupLevelButton", "SelectLessButton",
    "SelectMoreButton", "SimulateButton", "RotateButton", "ReflectButton", "TranslateButton",
    "EditButton", "DeleteButton", "SelectAllButton", "UnselectAllButton", "ZoomButton",
    "ViewRedrawMenu", "ViewLoadsMenu", "ViewCouplingMenu", "ViewSourcesMenu", "ViewGroundMenu",
    "ViewSegmentEndsMenu", "ViewAxesMenu", "ViewGridMenu", "ViewLockAspectMenu",
    "ViewPerspectiveMenu", "ViewZoomMenu", "OptionsRendererPaintersMenu",
    "OptionsRendererZBufferMenu", "OptionsRendererOpenGLMenu", "OptionsCheckerMenu",
    "OptionsSimulationSequentialMenu", "OptionsSimulationParallelMenu", "SimulateViewOutputMenu",
    "SimulateCheckMenu", "SimulateWriteNECMenu", "SimulateSimulateMenu", "SimulateMenu",
    "EditSimulationMenu", "EditWireConductivityMenu", "EditRemoveSourcesMenu",
    "EditRemoveLoadsMenu", "EditRemoveCouplingMenu", "EditRemoveGroundMenu", "EditCopyMenu",
    "EditCopyReflectMenu", "EditCopyRotateMenu", "EditCopyTranslateMenu", "EditUnselectAllMenu",
    "EditSelectAllMenu", "EditRedoMenu", "EditUndoMenu", "FileExitMenu", "FileSaveAsMenu",
    "FileSaveMenu", "FileOpenMenu", "FileNewMenu", "ModelFreqEditBox", "GroupLevelEditBox",
    "AddPrimitiveMenu", "AddGroundMenu", "AddAssemblyMenu", "AddCouplingMenu"};

}  // namespace test
}  // namespace geomod
