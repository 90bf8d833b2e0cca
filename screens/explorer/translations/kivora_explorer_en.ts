<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>kivora::AttenuationPanel</name>
    <message>
        <source>付加 Al [mm]</source>
        <translation>Added Al [mm]</translation>
    </message>
    <message>
        <source>測定値</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>測定値の第1半価層</source>
        <translation>HVL1 of the readings</translation>
    </message>
    <message>
        <source>Al [mm]</source>
        <translation>Al [mm]</translation>
    </message>
    <message>
        <source>Al 0 mm の測定値を含めて、付加した Al の厚さとその後ろの空気カーマ（単位は任意）を入力します</source>
        <translation>Type the added Al thickness and the air kerma behind it (in any unit), the reading with 0 mm Al among them</translation>
    </message>
    <message>
        <source>Al 0 mm を含む測定値を入力すると、その第1半価層と、モデルがそれに合うアルミ付加フィルタを示します。</source>
        <translation>Type readings, one with 0 mm Al among them, to see their first half-value layer and the added aluminium the model needs to match it.</translation>
    </message>
    <message>
        <source>測定値の第1半価層: %1 mm Al</source>
        <translation>HVL1 of the readings: %1 mm Al</translation>
    </message>
    <message>
        <source>モデルに必要なアルミ付加フィルタ: %1 mm</source>
        <translation>Added aluminium the model needs: %1 mm</translation>
    </message>
    <message>
        <source>線: 各ビームの透過率（色はスペクトルと同じ）、色の点: 1/2 と 1/4 になる厚さ、黒の点: 測定値、白の四角: 測定値の第1半価層</source>
        <translation>Lines: each beam&apos;s air kerma transmission (colours as in the spectrum); coloured dots: where it falls to 1/2 and 1/4; black dots: the readings; white square: their HVL1</translation>
    </message>
    <message>
        <source>透過率</source>
        <translation>Air kerma transmission</translation>
    </message>
</context>
<context>
    <name>kivora::BeamExplorer</name>
    <message>
        <source>Ｘ線管電圧</source>
        <translation>Tube voltage</translation>
    </message>
    <message>
        <source>ターゲット角度</source>
        <translation>Target angle</translation>
    </message>
    <message>
        <source>固有ろ過（Al当量）</source>
        <translation>Inherent filtration (Al equivalent)</translation>
    </message>
    <message>
        <source>アルミ付加フィルタ</source>
        <translation>Added aluminium filter</translation>
    </message>
    <message>
        <source>銅付加フィルタ</source>
        <translation>Added copper filter</translation>
    </message>
    <message>
        <source>ビームエクスプローラ</source>
        <translation>Beam explorer</translation>
    </message>
    <message>
        <source>照射条件</source>
        <translation>Exposure conditions</translation>
    </message>
    <message>
        <source>整流方式</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>対数目盛</source>
        <translation>Logarithmic scale</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>このビームを固定</source>
        <translation>Pin this beam</translation>
    </message>
    <message>
        <source>固定を外す</source>
        <translation>Unpin</translation>
    </message>
    <message>
        <source>数値をコピー</source>
        <translation>Copy figures</translation>
    </message>
    <message>
        <source>ライブ</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>固定%1</source>
        <translation>Pin %1</translation>
    </message>
    <message>
        <source>ライブ − 固定%1</source>
        <translation>Live − pin %1</translation>
    </message>
    <message>
        <source>定電圧</source>
        <translation>Constant potential</translation>
    </message>
    <message>
        <source>三相12</source>
        <translation>Three-phase 12-pulse</translation>
    </message>
    <message>
        <source>単相全波</source>
        <translation>Single-phase full-wave</translation>
    </message>
    <message>
        <source>平均エネルギー [keV]</source>
        <translation>Mean energy [keV]</translation>
    </message>
    <message>
        <source>第1半価層 [mm Al]</source>
        <translation>First half-value layer [mm Al]</translation>
    </message>
    <message>
        <source>第2半価層 [mm Al]</source>
        <translation>Second half-value layer [mm Al]</translation>
    </message>
    <message>
        <source>均等度（第1半価層／第2半価層）</source>
        <translation>Homogeneity coefficient (HVL1 / HVL2)</translation>
    </message>
    <message>
        <source>実効エネルギー [keV]</source>
        <translation>Effective energy [keV]</translation>
    </message>
    <message>
        <source>全フルエンス Φ [1/cm²]</source>
        <translation>Total fluence Φ [1/cm²]</translation>
    </message>
    <message>
        <source>全エネルギーフルエンス Ψ [keV/cm²]</source>
        <translation>Total energy fluence Ψ [keV/cm²]</translation>
    </message>
    <message>
        <source>空気カーマ Ka [Gy]</source>
        <translation>Air kerma Ka [Gy]</translation>
    </message>
    <message>
        <source>照射線量 X [C/kg]</source>
        <translation>Exposure X [C/kg]</translation>
    </message>
    <message>
        <source>水吸収線量 Dw [Gy]</source>
        <translation>Absorbed dose to water Dw [Gy]</translation>
    </message>
    <message>
        <source>1 mAs あたりの相対出力（固定1 = 1）</source>
        <translation>Relative output per mAs (pin 1 = 1)</translation>
    </message>
    <message>
        <source>均等度</source>
        <translation>Homogeneity coefficient</translation>
    </message>
    <message>
        <source>アルミ付加フィルタ [mm]</source>
        <translation>Added aluminium [mm]</translation>
    </message>
    <message>
        <source>整流波形</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>基準線質との比較</source>
        <translation>vs. standard quality</translation>
    </message>
    <message>
        <source>RQR 一覧…</source>
        <translation>RQR table…</translation>
    </message>
    <message>
        <source>基準線質</source>
        <translation>Standard quality</translation>
    </message>
    <message>
        <source>実測値から求める…</source>
        <translation>Fit a measurement…</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1 の規格値</source>
        <translation>%1 standard</translation>
    </message>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>モデル − 規格</source>
        <translation>Model − standard</translation>
    </message>
    <message>
        <source>ターゲット角度 %1°、固有ろ過 %2 mm Al、銅付加フィルタ %3 mm、定電圧</source>
        <translation>Target angle %1°, inherent filtration %2 mm Al, added copper %3 mm, constant potential</translation>
    </message>
    <message>
        <source>実測</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>線質</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>管電圧 [kV]</source>
        <translation>Tube voltage [kV]</translation>
    </message>
    <message>
        <source>規格の第1半価層 [mm Al]</source>
        <translation>Standard HVL1 [mm Al]</translation>
    </message>
    <message>
        <source>規格の均等度</source>
        <translation>Standard h</translation>
    </message>
    <message>
        <source>求めたアルミ付加フィルタ [mm]</source>
        <translation>Added Al found [mm]</translation>
    </message>
    <message>
        <source>モデルの第1半価層 [mm Al]</source>
        <translation>Model HVL1 [mm Al]</translation>
    </message>
    <message>
        <source>モデルの第2半価層 [mm Al]</source>
        <translation>Model HVL2 [mm Al]</translation>
    </message>
    <message>
        <source>モデルの均等度</source>
        <translation>Model h</translation>
    </message>
    <message>
        <source>第1半価層の差（モデル − 規格）</source>
        <translation>HVL1: model − standard</translation>
    </message>
    <message>
        <source>均等度の差（モデル − 規格）</source>
        <translation>h: model − standard</translation>
    </message>
    <message>
        <source>規格値</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>出力と線量</source>
        <translation>Output and dose</translation>
    </message>
    <message>
        <source>典型的な管球に戻す</source>
        <translation>Back to a typical tube</translation>
    </message>
    <message>
        <source>焦点からの距離</source>
        <translation>Distance from the focus</translation>
    </message>
    <message>
        <source>管球: 典型的な管球（一般撮影装置の実測出力の調査による。%1 kV で %2 µGy/mAs、1 m）</source>
        <translation>Tube: a typical tube (from a survey of measured outputs of radiographic units: %2 µGy/mAs at %1 kV, 1 m)</translation>
    </message>
    <message>
        <source>管球: 実測で校正（%1 に %2 で %3 µGy/mAs、%4 cm）</source>
        <translation>Tube: calibrated from a reading (%1: %3 µGy/mAs at %4 cm, %2)</translation>
    </message>
    <message>
        <source>（10⁸ 光子/cm² あたり）</source>
        <translation> per 10⁸ photons/cm²</translation>
    </message>
    <message>
        <source>※ 10⁸ 光子/cm² あたり</source>
        <translation>※ per 10⁸ photons/cm²</translation>
    </message>
    <message>
        <source>出力 [µGy/mAs]（1 m）</source>
        <translation>Output [µGy/mAs] at 1 m</translation>
    </message>
    <message>
        <source>出力 [µGy/mAs]（1 m、モデルは典型的な管球）</source>
        <translation>Output [µGy/mAs] at 1 m (model: a typical tube)</translation>
    </message>
    <message>
        <source>ライブ: 空気カーマ %1 Gy、照射線量 %2 C/kg、水吸収線量 %3 Gy（設定の mAs・距離）</source>
        <translation>Live: air kerma %1 Gy, exposure %2 C/kg, dose to water %3 Gy (at the mAs and distance set)</translation>
    </message>
    <message>
        <source>減弱曲線</source>
        <translation>Attenuation</translation>
    </message>
    <message>
        <source>焦点–皮膚間距離</source>
        <translation>Focus–skin distance</translation>
    </message>
    <message>
        <source>照射野の一辺</source>
        <translation>Field side</translation>
    </message>
    <message>
        <source>皮膚の位置での正方形の照射野の一辺（後方散乱係数の表の 5～35 cm）</source>
        <translation>The side of the square field at the skin (the backscatter table&apos;s 5–35 cm)</translation>
    </message>
    <message>
        <source>入射空気カーマ: 患者のいないときに皮膚の位置で測る空気カーマ（出力を焦点–皮膚間距離へ逆二乗で換算）。
入射表面空気カーマ: それに患者からの後方散乱を加えたもの。後方散乱係数は水ファントムの表から、管電圧、第1半価層と照射野の一辺で補間します。</source>
        <translation>Incident air kerma: the air kerma measured where the skin will be, with no patient there (the output moved to the focus–skin distance by the inverse square).
Entrance surface air kerma: that with the backscatter from the patient added. The backscatter factor is interpolated in a table for a water phantom by the tube voltage, the first half-value layer and the side of the field.</translation>
    </message>
    <message>
        <source>入射表面空気カーマ ESAK: %1</source>
        <translation>Entrance surface air kerma (ESAK): %1</translation>
    </message>
    <message>
        <source>入射表面空気カーマ ESAK %1 mGy（入射空気カーマ %2 mGy × 後方散乱係数 %3、水ファントム）</source>
        <translation>Entrance surface air kerma (ESAK) %1 mGy (incident air kerma %2 mGy × backscatter factor %3, water phantom)</translation>
    </message>
    <message>
        <source>日本の診断参考レベル（2020年版、J-RIME）の一般撮影の値との比較。診断参考レベルは標準体格の患者の入射表面線量（後方散乱を含む）の全国調査の 75 パーセンタイル値で、施設の線量を最適化する目安です。線量限度ではなく、個々の患者の線量を判定するものでもありません。</source>
        <translation>Compared with Japan&apos;s diagnostic reference levels of general radiography (2020 edition, J-RIME). A diagnostic reference level is the 75th percentile of a national survey of entrance surface doses (backscatter included) to standard-sized patients: a guide for optimising a department&apos;s doses. It is not a dose limit, nor a judgement of one patient&apos;s dose.</translation>
    </message>
    <message>
        <source>比べる検査</source>
        <translation>The examination whose reference level the ESAK is compared with</translation>
    </message>
    <message>
        <source>診断参考レベル（2020）%1：%2</source>
        <translation>Reference level (Japan 2020), %1: %2</translation>
    </message>
    <message>
        <source>%1（%2 kV 未満）</source>
        <translation>%1 (below %2 kV)</translation>
    </message>
    <message>
        <source>%1（%2 kV 以上）</source>
        <translation>%1 (%2 kV and above)</translation>
    </message>
    <message>
        <source>診断参考レベル（2020）%1 %2 mGy：ESAK はその %3 倍（%4）</source>
        <translation>Reference level (Japan 2020), %1: %2 mGy — the ESAK is %3 × it (%4)</translation>
    </message>
    <message>
        <source>上回る</source>
        <translation>above</translation>
    </message>
    <message>
        <source>下回る</source>
        <translation>below</translation>
    </message>
    <message>
        <source>比較</source>
        <translation>Comparison</translation>
    </message>
</context>
<context>
    <name>kivora::MeasurementDialog</name>
    <message>
        <source>実測値から求める</source>
        <translation>Fit a measurement</translation>
    </message>
    <message>
        <source>任意</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>Ｘ線管電圧</source>
        <translation>Tube voltage</translation>
    </message>
    <message>
        <source>整流方式</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>第1半価層 [mm Al]</source>
        <translation>First half-value layer [mm Al]</translation>
    </message>
    <message>
        <source>第2半価層 [mm Al]</source>
        <translation>Second half-value layer [mm Al]</translation>
    </message>
    <message>
        <source>空気カーマ</source>
        <translation>Air kerma</translation>
    </message>
    <message>
        <source>測定距離 [cm]</source>
        <translation>Distance [cm]</translation>
    </message>
    <message>
        <source>求める</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>実測</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>モデル − 実測</source>
        <translation>Model − measured</translation>
    </message>
    <message>
        <source>ターゲット角度、固有ろ過と銅付加フィルタはエクスプローラの値のまま、第1半価層が実測値になるアルミ付加フィルタを求めます。空気カーマを µGy/mAs で入れると、その値で管球を校正します。</source>
        <translation>The target angle, inherent filtration and added copper stay those of the explorer; the added aluminium is found that gives the measured first half-value layer. An air kerma typed in µGy/mAs calibrates the tube.</translation>
    </message>
</context>
<context>
    <name>kivora::QualityTableDialog</name>
    <message>
        <source>RQR 一覧</source>
        <translation>RQR table</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kivora::SpectrumView</name>
    <message>
        <source>フルエンス φ(E)</source>
        <translation>Fluence φ(E)</translation>
    </message>
    <message>
        <source>エネルギーフルエンス ψ(E)</source>
        <translation>Energy fluence ψ(E)</translation>
    </message>
    <message>
        <source>空気カーマ k(E)</source>
        <translation>Air kerma k(E)</translation>
    </message>
    <message>
        <source>水吸収線量 d_water(E)</source>
        <translation>Absorbed dose to water d_water(E)</translation>
    </message>
    <message>
        <source>エネルギー [keV]</source>
        <translation>Energy [keV]</translation>
    </message>
    <message>
        <source>画像をコピー</source>
        <translation>Copy image</translation>
    </message>
    <message>
        <source>画像を保存…</source>
        <translation>Save image…</translation>
    </message>
    <message>
        <source>データを CSV で保存…</source>
        <translation>Save data as CSV…</translation>
    </message>
    <message>
        <source>グラフの画像を作れませんでした。</source>
        <translation>The chart&apos;s image could not be made.</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>データを CSV で保存</source>
        <translation>Save data as CSV</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>kivora::WaveformView</name>
    <message>
        <source>管電圧</source>
        <translation>Tube voltage</translation>
    </message>
    <message>
        <source>平均する位相</source>
        <translation>Phases averaged</translation>
    </message>
    <message>
        <source>電源の位相 [度]</source>
        <translation>Mains phase [degrees]</translation>
    </message>
    <message>
        <source>管電圧 / ピーク</source>
        <translation>Voltage / peak</translation>
    </message>
</context>
</TS>
