// The page's own words in both languages, as the desktop explorer says the same things. The
// core's warnings and refusals are not here: they arrive worded from the core's catalogue.
import type { Language } from '../core/api';

const catalogue = {
  title: { ja: 'ビームエクスプローラ', en: 'Beam explorer' },
  conditions: { ja: '照射条件', en: 'Exposure conditions' },
  kv: { ja: 'Ｘ線管電圧', en: 'Tube voltage' },
  angle: { ja: 'ターゲット角度', en: 'Target angle' },
  inherent: { ja: '固有ろ過（Al当量）', en: 'Inherent filtration (Al equivalent)' },
  al: { ja: 'アルミ付加フィルタ', en: 'Added aluminium filter' },
  cu: { ja: '銅付加フィルタ', en: 'Added copper filter' },
  waveform: { ja: '整流方式', en: 'Waveform' },
  waveform1: { ja: '定電圧', en: 'Constant potential' },
  waveform2: { ja: '三相12', en: 'Three-phase 12-pulse' },
  waveform3: { ja: '単相全波', en: 'Single-phase full-wave' },
  display: { ja: '表示と比較', en: 'Display and comparison' },
  chart: { ja: 'グラフ', en: 'Chart' },
  logarithmic: { ja: '対数目盛', en: 'Logarithmic scale' },
  fluence: { ja: 'フルエンス φ(E)', en: 'Fluence φ(E)' },
  energyFluence: { ja: 'エネルギーフルエンス ψ(E)', en: 'Energy fluence ψ(E)' },
  airKerma: { ja: '空気カーマ k(E)', en: 'Air kerma k(E)' },
  waterDose: { ja: '水吸収線量 d_water(E)', en: 'Absorbed dose to water d_water(E)' },
  energyAxis: { ja: 'エネルギー [keV]', en: 'Energy [keV]' },
  pin: { ja: 'このビームを固定', en: 'Pin this beam' },
  unpin: { ja: '固定を外す', en: 'Unpin' },
  copyFigures: { ja: '数値をコピー', en: 'Copy figures' },
  saveCsv: { ja: 'データを CSV で保存', en: 'Save data as CSV' },
  savePng: { ja: '画像を保存', en: 'Save image' },
  live: { ja: 'ライブ', en: 'Live' },
  pinN: { ja: '固定%1', en: 'Pin %1' },
  liveMinusPinN: { ja: 'ライブ − 固定%1', en: 'Live − pin %1' },
  MeanEnergy: { ja: '平均エネルギー [keV]', en: 'Mean energy [keV]' },
  HVL1: { ja: '第1半価層 [mm Al]', en: 'First half-value layer [mm Al]' },
  HVL2: { ja: '第2半価層 [mm Al]', en: 'Second half-value layer [mm Al]' },
  HomogeneityCoefficient: { ja: '均等度（第1半価層／第2半価層）', en: 'Homogeneity coefficient (HVL1 / HVL2)' },
  EffectiveEnergy: { ja: '実効エネルギー [keV]', en: 'Effective energy [keV]' },
  TotalFluence: { ja: '全フルエンス Φ [1/cm²]', en: 'Total fluence Φ [1/cm²]' },
  TotalEnergyFluence: { ja: '全エネルギーフルエンス Ψ [keV/cm²]', en: 'Total energy fluence Ψ [keV/cm²]' },
  TotalAirKerma: { ja: '空気カーマ Ka [Gy]', en: 'Air kerma Ka [Gy]' },
  Exposure: { ja: '照射線量 X [C/kg]', en: 'Exposure X [C/kg]' },
  TotalWaterDose: { ja: '水吸収線量 Dw [Gy]', en: 'Absorbed dose to water Dw [Gy]' },
  perReferenceFluence: { ja: '（10⁸ 光子/cm² あたり）', en: ' per 10⁸ photons/cm²' },
  RelativeOutput: { ja: '1 mAs あたりの相対出力（固定1 = 1）', en: 'Relative output per mAs (pin 1 = 1)' },
  OutputPerMas: { ja: '出力 [µGy/mAs]（1 m）', en: 'Output [µGy/mAs] at 1 m' },
  typicalTube: {
    ja: '管球: 典型的な管球（一般撮影装置の実測出力の調査による。%1 kV で %2 µGy/mAs、1 m）',
    en: 'Tube: a typical tube (from a survey of measured outputs of radiographic units: %2 µGy/mAs at %1 kV, 1 m)',
  },
  // %1 when, %2 the beam measured, %3 its output per mAs, %4 the distance it was measured at.
  calibratedTube: {
    ja: '管球: 実測で校正（%1 に %2 で %3 µGy/mAs、%4 cm）',
    en: 'Tube: calibrated from a reading (%1: %3 µGy/mAs at %4 cm, %2)',
  },
  resetTube: { ja: '典型的な管球に戻す', en: 'Back to a typical tube' },
  attenuationPanel: { ja: '減弱曲線', en: 'Attenuation' },
  attenuationAluminium: { ja: '付加 Al [mm]', en: 'Added Al [mm]' },
  attenuationAxis: { ja: '空気カーマ透過率', en: 'Air kerma transmission' },
  attenuationKey: {
    ja: '線: 各ビームの透過率（色は図表と同じ）、色の点: 1/2 と 1/4 になる厚さ、黒の点: 測定値、白の点: 測定値の第1半価層',
    en: 'Lines: each beam\'s transmission (colours as in the table); coloured dots: where it falls to 1/2 and 1/4; black dots: the readings; white dot: their HVL1',
  },
  readingAluminium: { ja: 'Al [mm]', en: 'Al [mm]' },
  readingValue: { ja: '測定値', en: 'Readings' },
  readingsHint: {
    ja: 'Al 0 mm を含む測定値を入力すると、その第1半価層と、モデルがそれに合うアルミ付加フィルタを示します。',
    en: 'Type readings, one with 0 mm Al among them, to see their first half-value layer and the added aluminium the model needs to match it.',
  },
  readingsHvl1: { ja: '測定値の第1半価層: %1 mm Al', en: 'HVL1 of the readings: %1 mm Al' },
  readingsAluminium: { ja: 'モデルに必要なアルミ付加フィルタ: %1 mm', en: 'Added aluminium the model needs: %1 mm' },
  dosePanel: { ja: '出力と線量', en: 'Output and dose' },
  doseDistance: { ja: '焦点からの距離', en: 'Distance from the focus' },
  focusSkinDistance: { ja: '焦点–皮膚間距離', en: 'Focus–skin distance' },
  fieldSide: { ja: '照射野の一辺', en: 'Field side' },
  fieldSideHint: {
    ja: '皮膚の位置での正方形の照射野の一辺（後方散乱係数の表の 5～35 cm）',
    en: 'The side of the square field at the skin (the backscatter table\'s 5–35 cm)',
  },
  doseLine: {
    ja: 'ライブ: 空気カーマ %1 Gy、照射線量 %2 C/kg、水吸収線量 %3 Gy（設定の mAs・距離）',
    en: 'Live: air kerma %1 Gy, exposure %2 C/kg, dose to water %3 Gy (at the mAs and distance set)',
  },
  entranceLine: {
    ja: '入射表面空気カーマ ESAK %1 mGy（入射空気カーマ %2 mGy × 後方散乱係数 %3、水ファントム）',
    en: 'Entrance surface air kerma (ESAK) %1 mGy (incident air kerma %2 mGy × backscatter factor %3, water phantom)',
  },
  entranceRefused: { ja: '入射表面空気カーマ ESAK: %1', en: 'Entrance surface air kerma (ESAK): %1' },
  entranceHint: {
    ja: '入射空気カーマ: 患者のいないときに皮膚の位置で測る空気カーマ（出力を焦点–皮膚間距離へ逆二乗で換算）。\n' +
      '入射表面空気カーマ: それに患者からの後方散乱を加えたもの。後方散乱係数は水ファントムの表から、管電圧、第1半価層と照射野の一辺で補間します。',
    en: 'Incident air kerma: the air kerma measured where the skin will be, with no patient there (the output moved to the focus–skin distance by the inverse square).\n' +
      'Entrance surface air kerma: that with the backscatter from the patient added. The backscatter factor is interpolated in a table for a water phantom by the tube voltage, the first half-value layer and the side of the field.',
  },
  referenceExam: { ja: '検査', en: 'Examination' },
  referenceHint: {
    ja: '診断参考レベル: 標準体格の患者の線量の全国調査での 75 パーセンタイル値。線量の最適化のための目安であり、線量限度ではありません。',
    en: 'A diagnostic reference level is the 75th percentile of national patient doses for a standard-sized patient: a guide for optimisation — not a dose limit.',
  },
  // %1 the level (mGy), %2 the ratio, %3 the examination with its voltages, %4 above or below.
  referenceLine: {
    ja: '診断参考レベル（2020）%3 %1 mGy：ESAK はその %2 倍（%4）',
    en: 'Reference level (Japan 2020), %3: %1 mGy — the ESAK is %2 × it (%4)',
  },
  referenceRefused: { ja: '診断参考レベル（2020）%1：%2', en: 'Reference level (Japan 2020), %1: %2' },
  referenceAbove: { ja: '上回る', en: 'above' },
  referenceBelow: { ja: '下回る', en: 'below' },
  referenceFrom: { ja: '（%1 kV 以上）', en: ' (%1 kV and above)' },
  referenceUnder: { ja: '（%1 kV 未満）', en: ' (below %1 kV)' },
  masRange: { ja: 'mAs は %1～%2 の数値にして下さい', en: 'Make the mAs a number from %1 to %2' },
  doseDistanceRange: { ja: '焦点からの距離は %1～%2 cm の数値にして下さい', en: 'Make the distance from the focus a number from %1 to %2 cm' },
  focusSkinDistanceRange: { ja: '焦点–皮膚間距離は %1～%2 cm の数値にして下さい', en: 'Make the focus–skin distance a number from %1 to %2 cm' },
  fieldSideRange: { ja: '照射野の一辺は %1～%2 cm の数値にして下さい', en: 'Make the side of the field a number from %1 to %2 cm' },
  waveformPanel: { ja: '整流波形', en: 'Waveform' },
  waveformVoltage: { ja: '管電圧', en: 'Tube voltage' },
  phaseAxis: { ja: '電源の位相 [度]', en: 'Mains phase [degrees]' },
  voltageAxis: { ja: '管電圧 / ピーク', en: 'Voltage / peak' },
  qualityPanel: { ja: '基準線質との比較', en: 'vs. standard quality' },
  quality: { ja: '基準線質', en: 'Standard quality' },
  none: { ja: 'なし', en: 'None' },
  qualityTable: { ja: 'RQR 一覧', en: 'RQR table' },
  qualityTableOpen: { ja: 'RQR 一覧…', en: 'RQR table…' },
  qualityTableTube: {
    ja: 'ターゲット角度 %1°、固有ろ過 %2 mm Al、銅付加フィルタ %3 mm、定電圧',
    en: 'Target angle %1°, inherent filtration %2 mm Al, added copper %3 mm, constant potential',
  },
  standardOf: { ja: '%1 の規格値', en: '%1 standard' },
  standard: { ja: '規格値', en: 'Standard' },
  model: { ja: 'モデル', en: 'Model' },
  modelMinusStandard: { ja: 'モデル − 規格', en: 'Model − standard' },
  homogeneity: { ja: '均等度', en: 'Homogeneity coefficient' },
  aluminium: { ja: 'アルミ付加フィルタ [mm]', en: 'Added aluminium [mm]' },
  qName: { ja: '線質', en: 'Quality' },
  qKv: { ja: '管電圧 [kV]', en: 'Tube voltage [kV]' },
  qStandardHvl1: { ja: '規格の第1半価層 [mm Al]', en: 'Standard HVL1 [mm Al]' },
  qStandardH: { ja: '規格の均等度', en: 'Standard h' },
  qAluminium: { ja: '求めたアルミ付加フィルタ [mm]', en: 'Added Al found [mm]' },
  qModelHvl1: { ja: 'モデルの第1半価層 [mm Al]', en: 'Model HVL1 [mm Al]' },
  qModelHvl2: { ja: 'モデルの第2半価層 [mm Al]', en: 'Model HVL2 [mm Al]' },
  qModelH: { ja: 'モデルの均等度', en: 'Model h' },
  qHvl1Difference: { ja: '第1半価層の差（モデル − 規格）', en: 'HVL1: model − standard' },
  qHDifference: { ja: '均等度の差（モデル − 規格）', en: 'h: model − standard' },
  copyTable: { ja: '表をコピー', en: 'Copy table' },
  close: { ja: '閉じる', en: 'Close' },
  measurementOpen: { ja: '実測値から求める…', en: 'Fit a measurement…' },
  measurement: { ja: '実測値から求める', en: 'Fit a measurement' },
  measured: { ja: '実測', en: 'Measured' },
  modelMinusMeasured: { ja: 'モデル − 実測', en: 'Model − measured' },
  optional: { ja: '任意', en: 'optional' },
  airKermaEntry: { ja: '空気カーマ', en: 'Air kerma' },
  kermaUnit: { ja: '空気カーマの単位', en: 'Unit of the air kerma' },
  distance: { ja: '測定距離 [cm]', en: 'Distance [cm]' },
  measurementNote: {
    ja: 'ターゲット角度、固有ろ過と銅付加フィルタはエクスプローラの値のまま、第1半価層が実測値になるアルミ付加フィルタを求めます。',
    en: 'The target angle, inherent filtration and added copper stay those of the explorer; the added aluminium is found that gives the measured first half-value layer.',
  },
  fit: { ja: '求める', en: 'Fit' },
  language: { ja: '言語', en: 'Language' },
  readoutHint: { ja: 'グラフ上の値', en: 'Value under the pointer' },
  loadFailed: { ja: '計算部を読み込めませんでした', en: 'The computing core could not be loaded' },
  home: { ja: 'トップへ', en: 'Home' },
} as const;

export type TextKey = keyof typeof catalogue;

// The text of a key in a language, each %1, %2 … replaced by the given texts in turn.
export function text(lang: Language, key: TextKey, ...args: string[]): string {
  let result: string = catalogue[key][lang];
  args.forEach((arg, i) => {
    result = result.split(`%${i + 1}`).join(arg);
  });
  return result;
}

// The first of Japanese and English among the browser's languages; English for a reader of neither.
export function preferredLanguage(languages: readonly string[]): Language {
  for (const tag of languages) {
    const primary = tag.toLowerCase().split('-')[0];
    if (primary === 'ja') return 'ja';
    if (primary === 'en') return 'en';
  }
  return 'en';
}
