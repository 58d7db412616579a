/*
 * Holds the fixed texts of the drawing sheet as constants, each a number paired with a text, and
 * resolves them through Res. The constants do no translating themselves: a caller picks one,
 * directly or through a helper such as InputLoadLabel, and Res hands it to LoadResString at the
 * moment of printing. The language therefore has to be switched on before Res is called. The
 * entries are inline constexpr, so every source file that includes them shares the same objects.
 */
#pragma once

// The texts of the drawing sheet and its panels in the program's own table.
// A sheet reads them while the print language is switched on, so each comes
// out in the print language when its module has it. Several are German in
// the program's own table; they stay as they are.

#include "common/LanguageModules.h"

namespace zapra::sheets::texts {

// Numbers rise down the whole table and none occurs twice, though there are gaps between groups.
// Keep both rules when adding an entry, and keep each number with its own text.
inline constexpr TResStringRec InputColdLoad{63536, "Input F(C) ="};
inline constexpr TResStringRec InputHotLoad{63537, "Input F(H) ="};
/// The data panels' label of the load the user entered (K_LAST): as a cold
/// load or as a hot one. The drawing sheet and the DXF sheet both label it
/// so; the working and cold loads the calculation found have labels of
/// their own.
constexpr const TResStringRec &InputLoadLabel(bool enteredAsColdLoad)
{
    // Returns a reference to one of the two constants above, which live as long as the program, so
    // the caller may keep it. The result is still an untranslated entry and needs Res to become a
    // text.
    return enteredAsColdLoad ? InputColdLoad : InputHotLoad;
}
/// Thickness in mm of the cold insulation class `index` (the class digit of
/// an insulated cold clamp), 0 for a class the table lacks. Both sheets
/// print it; the catalogue's insulation lists name their classes so.
constexpr int ColdInsulationThickness(int index)
{
    // Indexed directly by the class: 0 gives 25, 4 gives 100, and 8 and 9 both give 200, so a
    // thickness cannot always be turned back into its class.
    constexpr int thickness[10] = {25, 40, 50, 80, 100, 130, 150, 180, 200, 200};
    // The range test comes before the access, so −1 or 10 gives 0 instead of reading outside the
    // array. Callers have to treat 0 as "no thickness", not as a measure.
    return index >= 0 && index <= 9 ? thickness[index] : 0;
}
// A heading followed by its three possible answers, from vertical load only to fixed anchor.
inline constexpr TResStringRec TypeOfConnection{63552, "Type of connection (Horizontal load !)"};
inline constexpr TResStringRec VerticalLoadOnly{63553, "vertical load only"};
inline constexpr TResStringRec Sliding{63554, "sliding"};
inline constexpr TResStringRec FixedAnchor{63555, "fixed anchor"};
// Heading of the three conditions that follow: static, dynamic and cold.
inline constexpr TResStringRec StressCondition{63556, "Stress condition"};
inline constexpr TResStringRec StressStatic{63557, "Static"};
inline constexpr TResStringRec StressDynamic{63558, "Dynamic"};
inline constexpr TResStringRec StressCold{63559, "Cold"};
inline constexpr TResStringRec ConfigurationNumber{63560, "Support configuration number"};
inline constexpr TResStringRec HeadRoomDimension{63561, "Head room dimension"};
inline constexpr TResStringRec Elevation{63562, "Elevation"};
inline constexpr TResStringRec PinToPinDimension{63563, "Pin to pin dimension"};
inline constexpr TResStringRec SpecialDesignTitle{63564, "Input data request special design"};
inline constexpr TResStringRec Adjustable{63565, "Adjustable"};
inline constexpr TResStringRec CatalogueTitle{63567, "Stuvaro 2020"};
// The closing blank is part of the text, so whatever is joined on behind it stands apart without a
// further blank.
inline constexpr TResStringRec Coded{63568, "(coded) "};
inline constexpr TResStringRec SpringSupport{63569, "Spring support"};
inline constexpr TResStringRec WithExtension{63570, "with extension"};
inline constexpr TResStringRec WithoutExtension{63571, "without extension"};
// German in the table while the connection kinds after it are English. A sheet can therefore mix
// both languages wherever the print language has no text of its own for an entry.
inline constexpr TResStringRec UpperConnection{63572, "Oberer Anschluß"};
inline constexpr TResStringRec ThreadedClevis{63573, "Threaded clevis"};
inline constexpr TResStringRec ThreadedEye{63574, "Threaded eye"};
inline constexpr TResStringRec ThreadedRod{63575, "Threaded rod"};
inline constexpr TResStringRec LowerConnection{63576, "Unterer Anschluß"};
inline constexpr TResStringRec WeldOnPlate{63577, "Weld-on plate"};
inline constexpr TResStringRec HexagonNut{63578, "Hexagon nut"};
inline constexpr TResStringRec WeldOnClevis{63579, "Weld-on clevis"};
inline constexpr TResStringRec WeldOnEye{63580, "Weld-on eye"};
inline constexpr TResStringRec SpringHangerTrapezes{63581, "Federhängertraversen"};
inline constexpr TResStringRec StandardDesign{63582, "standard Ausführung"};
inline constexpr TResStringRec WeldedSpecialDesign{63583, "geschweißte Sonderausführung"};
inline constexpr TResStringRec ConnectionPart{63584, "Connection part"};
inline constexpr TResStringRec CompressiveLoadOnly{63585, "Compressive load only"};
inline constexpr TResStringRec MaxLateralForce{63586, "Max. zulässige Seitenkraft"};
inline constexpr TResStringRec VerticalPipeConnection{63587, "Vertical Pipe connection"};
inline constexpr TResStringRec Lugs{63588, "Knaggen"};
inline constexpr TResStringRec RoundCams{63589, "Rundnocken"};
inline constexpr TResStringRec HorizontalPipeConnection{63590, "Horizontal Pipe connection"};
inline constexpr TResStringRec LugsForElbows{63591, "Weld-on lugs for pipe elbows"};
inline constexpr TResStringRec LugsForStraightPipes{63592, "Weld-on lugs for straight pipes"};
inline constexpr TResStringRec HorizontalPipeClamp{63593, "Horizontal pipe clamp"};
// Heading of the clamp kinds in the next five entries. Each kind is a complete text, so nothing
// has to be put together from parts that might translate badly.
inline constexpr TResStringRec BaseClampType{63594, "Base clamp type"};
inline constexpr TResStringRec BaseClampStandard{63595, "Standard"};
inline constexpr TResStringRec BaseClampTwoWayRightAngle{63596, "2-way (right angle)"};
inline constexpr TResStringRec BaseClampTwoWayParallel{63597, "2-way (parallel)"};
inline constexpr TResStringRec BaseClampTripleWay{63598, "Triple-way"};
inline constexpr TResStringRec BaseClampQuadrupleWay{63599, "Quadruple-way"};
inline constexpr TResStringRec InstalledVertical{63600, "Halterungen im Einbauzustand senkrecht hängend"};
inline constexpr TResStringRec AbsorbersWithoutExtensions{63601, "Stoßbremsen ohne Verlägerungen auswählen"};
inline constexpr TResStringRec ExtraLongTravel{63602, "Federhänger mit extra langen Wegbereichen"};
inline constexpr TResStringRec PtfeSlidePlates{63603, "PTFE - Gleitplatten für Rohrunterstützung"};
inline constexpr TResStringRec MountedHangersWithBase{63604, "Aufgesetzte Konstant-bzw. Federhänger inkl. Auflager bzw. Grundplatte"};
inline constexpr TResStringRec WeldOnClampBase57{63605, "Weld-on clamp base type 57 instead of type 49"};
// Heading of the four designs below. The combination of lateral guide and lift-off guard has an
// entry of its own and is not built by joining the two single ones.
inline constexpr TResStringRec Design{63606, "Ausführung"};
inline constexpr TResStringRec DesignPlain{63607, "Einfach"};
inline constexpr TResStringRec DesignLiftOffGuard{63608, "Mit  Abhebesicherung"};
inline constexpr TResStringRec DesignLateralGuide{63609, "Mit seitlicher Führung"};
inline constexpr TResStringRec DesignLateralGuideAndLiftOff{63610, "Mit seitlicher Führung und Abhebesicherung"};
// The dashes on both sides belong to the text and set a section title apart from the options under
// it. The titles for configurations, settings and specifications are written the same way.
inline constexpr TResStringRec ExtraServicesSection{63611, "---Zusatzleistungen---"};
inline constexpr TResStringRec PreassembleAtWorks{63612, "Halterungen werkseitig vormontieren"};
inline constexpr TResStringRec BlockSpringsAtWorks{63613, "Federhänger werkseitig blockieren"};
inline constexpr TResStringRec ExtraCoatClamps{63614, "Zusatzanstrich für rohrumschließende Bauteile"};
inline constexpr TResStringRec HotDipGalvanised{63615, "Hot-dip galvanised"};
inline constexpr TResStringRec CheckHydroLoads{63616, "Angaben für Hydrolasten überprüfen"};
inline constexpr TResStringRec PreselectBlockPosition{63617, "Blockierposition bei Konstanthängern vorwählen"};
inline constexpr TResStringRec StandardWeldData{63618, "Standard Schweißnahtangaben übernehmen"};
inline constexpr TResStringRec CheckSwingAngle{63619, "Auslenkwinkel prüfen"};
inline constexpr TResStringRec MaxRodLength{63620, "Maximal Länge von Gewindestangen/ Zugstangen"};
inline constexpr TResStringRec NoLowTemperatureBaseClamps{63621, "No consideration of low temperatures base clamps"};
inline constexpr TResStringRec ReducedTemperatureClamps{63622, "Reduced temperature range of pipe clamps"};
inline constexpr TResStringRec ConfigurationsSection{63623, "---Konfigurationen---"};
inline constexpr TResStringRec WithoutPipeClamps{63624, "Ohne rohrumschließende Bauteile"};
inline constexpr TResStringRec ReadInWithErrorsBanner{63627, "Support was read in automatically and contains errors!"};
inline constexpr TResStringRec PriceList{63628, "Price List"};
inline constexpr TResStringRec WithoutBuildingConnection{63629, "Halterungen ohne Gebäudeanschluß"};
inline constexpr TResStringRec SmallerClampConnection{63630, "Ein kleineres Anschlußmaß für Schellen zulassen"};
inline constexpr TResStringRec IncludeClampType42{63631, "Include pipe clamp type 42 in the selection"};
// The reserve entries from here on are bare labels without figure or unit; the caller has to print
// the value beside them.
inline constexpr TResStringRec LoadReserveConstantHangers{63632, "Lastreserve bei Konstanthängern"};
inline constexpr TResStringRec TravelReserveSpringHangers{63633, "Wegreserve  bei Federhängern"};
inline constexpr TResStringRec TravelReserveConstantHangers{63634, "Wegreserve  bei Konstanthängern"};
inline constexpr TResStringRec TravelReserveShockAbsorbers{63635, "Wegreserve bei Stoßbremsen"};
inline constexpr TResStringRec InstallationReserveStruts{63636, "Einbaureserve bei Gelenkstreben"};
inline constexpr TResStringRec PermittedAngle{63637, "Zulässiger Winkel"};
inline constexpr TResStringRec LoadReservePipeClamps{63638, "Lastreserve bei rohrumschließenden Teilen"};
inline constexpr TResStringRec RigidSupportLoadB311{63639, "Zul. Belastung für starre Halterungen nach ASME B31.1"};
// Answers for yes-or-no options. They go through Res like any other entry, so code should test the
// option itself and never compare the printed word.
inline constexpr TResStringRec Yes{63640, "Yes"};
inline constexpr TResStringRec No{63641, "No"};
inline constexpr TResStringRec SettingsSection{63642, "---Einstellungen---"};
inline constexpr TResStringRec InputLoadIsColdLoad{63643, "Eingabelast bei Federhängern ist Kaltlast"};
inline constexpr TResStringRec NuclearDesign{63644, "Kernteschnische Ausführung"};
inline constexpr TResStringRec UnitSystemUnc{63645, "Einheitensystem ist UNC"};
inline constexpr TResStringRec LoadsInKg{63646, "Lasteingaben in kg"};
inline constexpr TResStringRec UncCatalogue{63647, "UNC - Katalog"};
inline constexpr TResStringRec SpecificationsSection{63660, "---Spezifikationen---"};
inline constexpr TResStringRec PermittedLoadDifference{63661, "Zulässige Kraftdifferenz bei Federhängern"};
inline constexpr TResStringRec MaxSpringTravel{63662, "Max. zulässiger Weg für Federhänger"};
inline constexpr TResStringRec LoadReserveSpringHangers{63663, "Lastreserve bei Federhängern"};
// The colon, with the blank before it, is part of the label here and in several entries below, so
// callers should not add another one.
inline constexpr TResStringRec PlantSystem{63712, "Anlage / System :"};
inline constexpr TResStringRec TotalTravel{63728, "ges.Weg"};
inline constexpr TResStringRec Blocking{63729, "Blockng"};
inline constexpr TResStringRec LoadHydro{63730, "F(Hy)"};
inline constexpr TResStringRec SpringRate{63731, "Federr."};
inline constexpr TResStringRec EffectiveTravel{63732, "eff.Weg"};
inline constexpr TResStringRec PistonPosition{63733, "Piston Pos."};
inline constexpr TResStringRec TravelReserve{63734, "Tvl res dn/up"};
inline constexpr TResStringRec CheckedBy{63735, "Geprueft:"};
// Unit texts only name a unit and convert nothing. Whoever switches from this entry to the inch
// one must convert the spring rate as well, just as FormatPlanMovement divides by 25.4 before it
// prints inches.
inline constexpr TResStringRec UnitNPerMm{63736, "N/mm"};
inline constexpr TResStringRec UnitLbsPerInch{63737, "l/in"};
// The notes start with different marks, "**" here, "*" and "+" further down. The mark is part of
// the text, so the same sign has to stand at the item the note refers to.
inline constexpr TResStringRec ExtraItemsNote{63738, "** Stueckliste enthaelt zusaetzliche Artikel"};
// First half of a sentence that NoOwnWeights finishes. It ends in a comma, and the second half
// starts with two blanks to line up behind the "* ", so the two belong on consecutive lines in
// this order.
inline constexpr TResStringRec PreselectedHanger{63739, "* Haenger wurde vorgewaehlt,"};
inline constexpr TResStringRec NoOwnWeights{63740, "  keine Beruecksichtigung von Eigengewichten !"};
inline constexpr TResStringRec NuclearSurchargeNote{63741, "+ zuzüglich kerntechnischen Aufschlag auf Anfrage"};
inline constexpr TResStringRec TackWeldRecommended{63742, "Tack weld or weld all round recommended"};
inline constexpr TResStringRec NetPricesNote{63743, "Die Preise sind Netto-Grundpreise, ausschließlich Fracht und Verpackung"};
inline constexpr TResStringRec OfferNumber{63744, "TRAVIK-Angebots-Nr.:"};
inline constexpr TResStringRec UnitInch{63745, "inch"};
// Three blanks stand between the sign and the equals sign, as in MovementPlus. Both texts have
// five characters, which keeps the two lines aligned in a fixed-width font.
inline constexpr TResStringRec MovementMinus{63746, "-   ="};
inline constexpr TResStringRec OutsideDiameter{63747, "Da"};
inline constexpr TResStringRec OrderNumber{63748, "Bestell-Nr. :"};
inline constexpr TResStringRec ZapraDrawingNumber{63749, "ZAPRA Zeich-Nr."};
inline constexpr TResStringRec Revision{63750, "Rev."};
// The degree sign here and the umlauts elsewhere in the table lie outside ASCII, so the file must
// be saved in the encoding the compiler reads.
inline constexpr TResStringRec UnitCelsius{63751, "°C"};
inline constexpr TResStringRec Temperature{63752, "Temp."};
inline constexpr TResStringRec Editor{63753, "Bearbeiter:"};
inline constexpr TResStringRec UnitFahrenheit{63754, "°F"};
inline constexpr TResStringRec Insulation{63755, "Daemm."};
inline constexpr TResStringRec Percent{63756, "%"};
inline constexpr TResStringRec LoadDeviation{63757, "d F"};
// One of the short load labels, as are LoadHydro, LoadWorking and LoadCold. They carry no equals
// sign, unlike the two input labels at the top of the table.
inline constexpr TResStringRec LoadBlocking{63758, "F(Bk)"};
inline constexpr TResStringRec DrawingNumber{63759, "Zeichnung-Nr.:"};
inline constexpr TResStringRec UnitKn{63760, "kN"};
inline constexpr TResStringRec LoadWorking{63761, "F(W)"};
// Marked K, whereas the cold load entered by the user is labelled F(C). The two labels stand for
// different values, so one must not replace the other.
inline constexpr TResStringRec LoadCold{63762, "F(K)"};
// The blank before the H pads the label to five characters, the length of F(HZ) and F(HS), so the
// three line up under each other in a fixed-width font.
inline constexpr TResStringRec DynamicLoadH{63763, "F( H)"};
inline constexpr TResStringRec DynamicLoadHZ{63764, "F(HZ)"};
inline constexpr TResStringRec DynamicLoadHS{63765, "F(HS)"};
// The movement directions are abbreviated, unlike the force labels further down, which spell out
// vertical, lateral and axial.
inline constexpr TResStringRec MovementHorizontal{63766, "horz."};
inline constexpr TResStringRec HeadRoomR{63767, "R"};
inline constexpr TResStringRec UnitLbs{63768, "lbs"};
inline constexpr TResStringRec UnitKg{63769, "kg"};
inline constexpr TResStringRec TotalHeightE{63770, "E"};
inline constexpr TResStringRec MovementLateral{63771, "late."};
inline constexpr TResStringRec MovementPlus{63772, "+   ="};
inline constexpr TResStringRec UnitMm{63773, "mm"};
inline constexpr TResStringRec MovementVertical{63774, "vert."};
inline constexpr TResStringRec CommissionNumber{63775, "Kommissions-Nr.:"};
// The three directional force labels are complete texts. The plain F after them is for a force
// printed without a direction.
inline constexpr TResStringRec ForceVertical{63787, "F vertical"};
inline constexpr TResStringRec ForceLateral{63788, "F lateral"};
inline constexpr TResStringRec ForceAxial{63789, "F axial"};
inline constexpr TResStringRec Force{63790, "F"};
inline constexpr TResStringRec Orderer{63791, "Besteller:"};
inline constexpr TResStringRec HeadingCount{63792, "Anz."};
inline constexpr TResStringRec NumberOfSupports{63793, "Anzahl der Halterungen :"};
inline constexpr TResStringRec HeadingMaterial{63794, "Material"};
inline constexpr TResStringRec PricesOnRequestNote{63795, "Prices on request"};
// The blanks inside the brackets bring the text to six characters, the same as [inch], so a column
// heading keeps its width when the unit changes. [ kg ] is padded in the same way, while [lbs] has
// five characters.
inline constexpr TResStringRec HeadingMm{63796, "[ mm ]"};
inline constexpr TResStringRec HeadingInch{63797, "[inch]"};
inline constexpr TResStringRec HeadingKg{63798, "[ kg ]"};
inline constexpr TResStringRec HeadingLbs{63799, "[lbs]"};
// Short form that fits a price column; the sentence in PricesOnRequestNote is the long one.
inline constexpr TResStringRec PriceOnRequest{63800, "(a.A.)"};
// The views run north, west, east, south, not clockwise. Code that picks one by a direction index
// has to map the index explicitly and not count on from this number.
inline constexpr TResStringRec ViewNorth{63801, "Ansicht Nord"};
inline constexpr TResStringRec ViewWest{63802, "Ansicht West"};
inline constexpr TResStringRec ViewEast{63803, "Ansicht Ost"};
inline constexpr TResStringRec ViewSouth{63804, "Ansicht Süd"};
inline constexpr TResStringRec HeadingPosition{63821, "Pos."};
inline constexpr TResStringRec HeadingDescription{63822, "Bezeichnung"};
inline constexpr TResStringRec HeadingType{63823, "Typ"};

} // namespace zapra::sheets::texts

namespace zapra::sheets {

/// One text of the program's table in the language switched on (the
/// sheets' short name for LoadResString).
inline QString Res(const TResStringRec &rec)
{
    // The lookup happens on every call and the result is a separate QString. A text fetched before
    // the print language is switched stays in the earlier language, so call this while printing
    // and do not keep the result in a static.
    return LoadResString(rec);
}

} // namespace zapra::sheets
