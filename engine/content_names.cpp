// Every name of the resource tree that the game's code asks for, in one table. A line is
// "<Kind> <pattern>"; a pattern expands "{a,b,}" into each alternative (empty ones too) and
// "[001-010]" into the numbers of the range, padded to the width of the first bound.
//
// Kinds and where the check looks:
//   Level       Levels/<name>.level; play levels listed here are the entries of the stage
//               select, from which the check follows each level's exit to the next
//   Final       Levels/<name>.level, a mission's last level
//   Object      Objects/<name>.object or Prefabs/<name>.prefab
//   Element     UI/<layout>.xml holding <layout>:<element>[/<child>...] (each step at any depth)
//   Cutscene    Cutscenes/<name>.xml
//   Sheet       SpriteSheets/<name>.xml
//   Sprite      <sheet>:<frame> in that sheet (a frame or the first of an animation's frames)
//   Animation   <file>:<animation or set> in Animations/<file>.xml
//   Texture     Textures/.../<name>.png
//   Image       Textures/Images/<name>.png
//   Sound       Sounds/<name>.ogg
//   Music       Music/<file with its extension>
//   Font        Fonts/<file with its extension>
//   Shader      Shaders/<name>
//   Description DescriptionText/<name>.txt
//   Kept        <folder>/<file>: shipped for the engine's own tests, used by no level
//   Spare       <folder>/<file>: drawn for effects no object shows yet
#include "engine/content_names.h"

#include <array>
#include <span>

namespace ContentCheck {

namespace {

const char* const REQUIRED_CONTENT[] = {
    // Levels: the two menus, each mission's entry and final.
    "Level Stage_MainMenu",
    "Level Stage_StageSelect",
    "Level {Tutorial_01,Prison_01,Mansion_01}",
    "Final {Tutorial_10,Prison_09,Mansion_09}",
    // The ending, which the last mission's final level leads to.
    "Level Stage_FinalCutscene",

    // Objects and prefabs the code creates or finds by type.
    "Object {Tilemap,Camera,Cursor}",
    "Object {Firey,Sparky,Windy}",
    "Object {Enemy,MeleeGuard,Prisoner}",
    "Object {Vent,Elevator,Mains,TNT,Target}",
    "Object {Explosion,ExplosionAir,MiniElectric,MiniFire,MiniWind,MiniInteract,Fire,DamagedPS,Refused}",
    "Object {OilArea,WaterArea,Objective}",
    "Object {MoveFlag,InteractionPointer,WinSpinner,ObjectiveArrow,LoseLevelUI,WinLevelUI,WinMissionUI}",
    "Object {MenuUI,CreditsUI,HowToPlayUI,ConfirmationUI,OptionsUI,HowToPages,StartScreenUI}",
    "Object {StageSelectUI,StageSelectMission1UI,StageSelectMission2UI,StageSelectMission3UI}",
    "Object {GameUI,PlanningUI,PauseUI,PauseOptionsUI,PauseHowToPlayUI}",
    "Object EndingUI",

    // Interface elements the code looks up, by layout.
    "Element MenuUI:{Background,Screen02,BtnStart,BtnHowTo,BtnOptions,BtnCredits,BtnQuit}",
    "Element CreditsUI:BtnBack",
    "Element {HowToPlayUI,PauseHowToPlayUI}:{BtnNext,BtnPrev,BtnBack}",
    "Element HowToPages:Content",
    "Element ConfirmationUI:{Background,BtnYes,BtnNo}",
    "Element {OptionsUI,PauseOptionsUI}:SparkyBubble/Text",
    "Element {OptionsUI,PauseOptionsUI}:{BGMVolumeArea,SFXVolumeArea}/{BtnVolDown,BtnVolUp,BtnMute,BtnVolumeBar}",
    "Element {OptionsUI,PauseOptionsUI}:{BtnSenBar,BtnSenDown,BtnSenUp,BtnFullScreenOn,BtnFullScreenOff}",
    "Element {OptionsUI,PauseOptionsUI}:{BtnAutoSave,BtnDefault,BtnReset,BtnBack}",
    "Element StageSelectUI:{BtnNext,BtnPrev,Passport,Photoshop,Money}",
    "Element StageSelectMission1UI:Levels/Tutorial_{01,02,03,04,05,06,07,08,09,10}",
    "Element StageSelectMission2UI:Levels/{Prison_01,Prison_02,Prison_03,Prison_04,Prison_05,Prison_06,Prison_07,Prison_08,Prison_09}",
    "Element StageSelectMission3UI:Levels/{Mansion_01,Mansion_02,Mansion_03,Mansion_04,Mansion_05,Mansion_06,Mansion_07,Mansion_08,Mansion_09}",
    "Element GameUI:{FireyBtn,SparkyBtn,WindyBtn}/"
    "{Image,Overlay,Text,FireEffect,ElectricEffect,HealthbarBack,Healthbar,Refused}",
    "Element GameUI:{MenuArea,HintBtn,RetryBtn,HintScreen}",
    "Element GameUI:PopupArea/{PopupImage,DescText,DescBack,SkillImage,InteractImage,CancelImage}",
    "Element GameUI:PopupArea/SkillImage/{Text,CoolDownTime}",
    "Element GameUI:PopupArea/{InteractImage,CancelImage}/Text",
    "Element PauseUI:{BtnResume,BtnHowTo,BtnSettings,BtnRestart,BtnReturnToTitle}",
    "Element {LoseLevelUI,WinLevelUI,WinMissionUI}:{BtnTitle,BtnRetry}",
    "Element {WinLevelUI,WinMissionUI}:{BtnNext,StageBonus,StageName,TimeBonus,Timing,TimeNew}",
    "Element {WinLevelUI,WinMissionUI}:{FireyIcon,SparkyIcon,WindyIcon,TotalScore,ScoreGrade,TotalScoreNew}",
    "Element {WinLevelUI,WinMissionUI}:{WinItem,StageCompleteIcon}",

    // Cutscenes.
    "Cutscene LogoCutscene",
    "Cutscene {Show,Hide}PauseMenuTransition",
    "Cutscene PauseMenu{Help,Options,HelpToMain,OptionsToMain}Transition",
    "Cutscene {Show,Hide}HintScreenTransition",
    "Cutscene Confirmation{,Out}Transition",
    "Cutscene {FlashRetryCutscene,WinSpinnerAnimation,LoseLevelCutscene,WinLevelCutscene,WinMissionCutscene}",
    "Cutscene MainMenu{Credits,Options,Help}{,ToMenu}Transition",
    "Cutscene StageSelectTransistions[1-3]",

    // Interface sprites the code sets.
    "Sheet SS_GUI",
    "Sprite SS_GUI:Btn_Mute_{On,Off}",
    "Sprite SS_GUI:Volume_[000-010]",
    "Sprite SS_GUI:Sensitivity_[001-010]",
    "Sprite SS_GUI:Btn_Fullscreen_{On,Off}{,_Active,_Hover}",
    "Sprite SS_GUI:Btn_AutoSave{,_Active,_Hover}",
    "Sprite SS_GUI:Confirmation_Background_{Quit,Default,Restart,Title,StageSelect,ClearSave}",
    "Sprite SS_GUI:Btn_{Quit,Restart}",
    "Sprite SS_GUI:SelChar_{Firey,Sparky,Windy}_Ability{,_Hover,_Active}",
    "Sprite SS_GUI:SelChar_All_Interact{,_Active}",
    "Sprite SS_GUI:SelChar_All_Stop",
    "Sprite SS_GUI:Icon_{Firey,Sparky,Windy}_{Idle,Selected,Dead}",
    "Sprite SS_GUI:Icon_Dead_Overlay",
    "Sprite SS_GUI:Selected_BG_{Firey,Sparky,Windy}",
    "Sprite SS_GUI:HUD_Selected_{Firey,Windy,Sparky,Others}",
    "Sprite SS_GUI:{Firey,Sparky,Windy}_{Alive,Dead}",
    "Sprite SS_GUI:Scoring_{A,B,C}",
    "Sprite SS_GUI:{Passport,Forger_01,Forger,Money}",
    "Sprite SS_GUI:StageSelect_Popup_{Played,Unplayed}",
    "Sprite SS_GUI:Btn_Start{,_Hover,_Click}",
    "Sprite SS_GUI:Btn_StageSel_{Played,UnPlayed_NextStage,UnPlayedFinal,UnPlayed}",

    // Cursors and status effects.
    "Texture Cursors_{Regular,Fire,Spark,Wind,Camera,Interact}",
    "Sheet SS_Cursor_{Regular,Fire,Spark,Wind,Camera,Interact}",
    "Animation Anim_Cursor:{Inactive,Active,Camera_Left,Camera_Right,Camera_Up,Camera_Down}",
    "Sheet SS_Effect_Statuses",
    "Texture Effect_Statuses",
    "Animation Anim_Effect_Statuses:{StatusFire,StatusElectric}",

    // Textures and images.
    "Texture {Background,DefaultBlack}",
    "Texture Effect_MoveFlag_{Red,Yellow,Blue}",
    "Texture wires",
    "Texture {Tiles_Tutorial,Tiles_Prison,Tiles_Mansion,Props_Tutorial,Props_Prison,Props_Mansion}",
    "Image Loading[1-3]",
    "Image Tutorial[1-2]",
    "Image Prison_Hint_[01-04]",

    // Item and people animations (set "Default").
    "Animation {Anim_Firey,Anim_Sparky,Anim_Windy,Anim_Enemy,Anim_MeleeGuard,Anim_Prisoner}:"
    "{Idle,Moving,Cast,Casted,Falling,Dead,Electrified}",
    "Animation Anim_Door:Door_{Open_Left,Open_Right,Closed,Destroyed}",
    "Animation Anim_Barrel:Barrel_{Idle,Fall_Left,Fall_Right,Destroyed}",
    "Animation Anim_TNT:TNT_{Idle,Rolling,Destroyed}",
    "Animation Anim_Generator:Generator_{Active,Off,Destroyed}",
    "Animation Anim_Target:Target_{Activated,Deactivated}",
    "Animation Anim_Laser:Laser_{Activated,Deactivated}",
    "Animation Anim_Elevator:Elevator_{Idle,Off,Active,Using}",
    "Animation Anim_Bridge:Bridge_{Down,Up,Broken}",
    "Animation Anim_GuardSpawner:Door_{Opening,Closing}",
    "Animation Anim_Cell:Openable_Cell_{Open,Closed}",
    "Animation Anim_Explosion:Explosion",
    "Animation Anim_Objective:Objective_Idle",

    // Sounds and music.
    "Sound Door-{Opened,Closed}",
    "Sound OilBarrel-{Explodes,CollidesFloor,ExplodesWithFloorCollapse}",
    "Sound {MainsZap,MainsZapOff,GeneratorStart,GeneratorEnd,Explosion1,FireSprinkler,Vents,ElevatorActivate}",
    "Sound {BridgeFall,BridgeUp,Windy-Ability1,Firey-Ability1,Sparky-Ability1,PrisonerMelee,GuardMelee}",
    "Sound {Enemy-Shoot,Character-Dead,ouch,exclaimation,ButtonHover,ChangeChar,winStage,winMission,Refused}",
    "Music {MenuBGM.wav,TutorialBGM.wav,MansionBGM.wav,PrisonBGM.mp3,SlowMoRumble.ogg}",

    // Fonts and shaders.
    "Font {arial.ttf,agency.ttf}",
    "Shader {Basic,Tilemap,UI,Debug,Text,Particle}{Vertex,Fragment}Shader",

    // Shipped for the engine's own tests of the interface and particles.
    "Kept {SpriteSheets/DemoMenu.xml,UI/DemoMenu.xml,Textures/UI/DemoMenu.png}",
    "Kept Objects/{Sparkles,Windup,DarkArea}.object",
    "Kept UI/CharacterBar.xml",
    "Spare Textures/Effects/Particle_{Dust,Ember,Smoke}.png",
};

// Names of the list above that work still in progress will ship: reported, not failed. Add a
// pattern while its content is being made; the check says which ones it found. Empty when every
// name is shipped.
const std::array<const char*, 0> EXPECTED_MISSING_CONTENT{};

std::vector<std::string> ExpandAll(std::span<const char* const> lines) {
  std::vector<std::string> names;
  for (const char* line : lines) {
    for (std::string& name : ExpandNamePattern(line)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::vector<std::string> ExpandNamePattern(const std::string& pattern) {
  const std::size_t open = pattern.find_first_of("{[");
  if (open == std::string::npos) return {pattern};
  const bool braces = pattern[open] == '{';
  const std::size_t close = pattern.find(braces ? '}' : ']', open);
  if (close == std::string::npos) return {pattern};
  const std::string head = pattern.substr(0, open);
  const std::string body = pattern.substr(open + 1, close - open - 1);
  std::vector<std::string> choices;
  if (braces) {
    std::size_t start = 0;
    for (std::size_t comma = body.find(','); comma != std::string::npos; comma = body.find(',', start)) {
      choices.push_back(body.substr(start, comma - start));
      start = comma + 1;
    }
    choices.push_back(body.substr(start));
  } else {
    const std::size_t dash = body.find('-');
    if (dash == std::string::npos) return {pattern};
    const std::string first = body.substr(0, dash);
    const int from = std::stoi(first);
    const int to = std::stoi(body.substr(dash + 1));
    for (int number = from; number <= to; ++number) {
      std::string digits = std::to_string(number);
      if (digits.size() < first.size()) digits.insert(0, first.size() - digits.size(), '0');
      choices.push_back(digits);
    }
  }
  std::vector<std::string> names;
  for (const std::string& choice : choices) {
    for (std::string& rest : ExpandNamePattern(pattern.substr(close + 1))) names.push_back(head + choice + rest);
  }
  return names;
}

ContentNameLists ShippedContentNames() {
  return {ExpandAll(REQUIRED_CONTENT), ExpandAll(EXPECTED_MISSING_CONTENT)};
}

}  // namespace ContentCheck
