// The save record as the runtime's own BinaryFormatter sees it: a class Data with the game's 100
// members, declared in stored order. Compiled by the save tests as Assembly-CSharp.exe, so that the
// library name in its streams is the game's. Modes:
//   write FILE       serialise Sample(true) (every member a different value, built by kind and position;
//                    some lists empty)
//   write-full FILE  the same with no empty list
//   read FILE    deserialise a Data and print it in the tests' canonical text form
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Data {
  public int Tutorial_State;
  public List<int> bowCardCount;
  public List<int> bowLock;
  public List<int> bowEquip;
  public List<int> SuccessPercent;
  public int CombinationCount;
  public int CombinationFailCount;
  public int CombinationSuccessCount;
  public List<int> PetCardCount;
  public List<int> PetLevel;
  public List<int> PetLock;
  public List<int> PetEquip;
  public List<int> specialPower;
  public List<float> SpecialDegree;
  public List<float> ActivePercent;
  public List<int> newArrow;
  public List<int> MergeLocked;
  public int AutoMergeOn;
  public List<int> SlotLevel_Fight;
  public List<int> SlotLevel_Item;
  public List<int> SlotLevel_Wraith;
  public List<int> SkinNumber;
  public List<int> SkinPart;
  public List<int> SkinEquip;
  public List<int> SkinHave;
  public List<int> CurrentProgress;
  public List<int> CurrentAchievementAmount;
  public List<int> StageLock;
  public List<int> StageRewardAccept;
  public List<int> ClearCount;
  public int ArrowBestLevel;
  public int MergeCount;
  public int GhostKillCount;
  public int MonsterKillCount;
  public int KillShotCount;
  public int MyLastStage;
  public long TotalCoin;
  public long TotalDia;
  public long TotalSoul;
  public long TotalCombiStone;
  public long tmpCoin;
  public long tmpDia;
  public long tmpSoul;
  public long tmpCombiStone;
  public long TotalRuvy_1;
  public long TotalRuvy_2;
  public long TotalRuvy_3;
  public long tmpRuvy_1;
  public long tmpRuvy_2;
  public long tmpRuvy_3;
  public List<int> EquipArrowNumber;
  public List<int> MainArrowNumber;
  public List<float> MainArrow_x;
  public List<float> MainArrow_y;
  public int TimeCount;
  public int AdTime_BowBox;
  public int AdTime_PerentUp;
  public int AD_Atk_CurrentCount;
  public int AD_Atk_Level;
  public int DeadCount;
  public int DefeatCount;
  public int First;
  public string FirstDate;
  public string EndDate;
  public int CombinationStone_Use_Count;
  public int AD_Use_Count;
  public int Gacha_Count;
  public int PurchasingCount_Dia_0;
  public int PurchasingCount_Dia_1;
  public int PurchasingCount_Dia_2;
  public int PurchasingCount_Dia_3;
  public int PurchasingCount_Dia_4;
  public int PurchasingCount_Dia_5;
  public int PurchasingCount_Package_1;
  public int PurchasingCount_Package_2;
  public int PurchasingCount_Package_3;
  public int PurchasingCount_Package_4;
  public int PurchasingCount_Package_5;
  public int PurchasingCount_Package_6;
  public int PurchasingCount_Package_7;
  public int PurchasingCount_Package_8;
  public int LastStage_1;
  public int LastStage_2;
  public int LastStage_3;
  public int LastStage_4;
  public int LastStage_5;
  public int LastStage_6;
  public int LastStage_7;
  public int LastStage_8;
  public List<int> ArtifactsCount;
  public List<int> ArrowHyperLevel;
  public List<int> SkillUpgradeLevel;
  public List<int> EventRewardAccept;
  public string UserName;
  public string UserID;
  public string UserPW;
  public int[] Dummy_1;
  public int[] Dummy_2;
  public bool adsDelted;
  public int language;
}

public static class DataPeer {
  static FieldInfo[] Fields(Type t) {
    return t.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken).ToArray();
  }

  // The same values as SampleData() in data_sample.hpp.
  public static Data Sample(bool emptyLists) {
    var d = new Data();
    int k = 0;
    foreach (var f in Fields(typeof(Data))) {
      var t = f.FieldType;
      if (t == typeof(int)) f.SetValue(d, (k % 2 != 0 ? -1 : 1) * (k * 1000 + 7));
      else if (t == typeof(long)) f.SetValue(d, k * 1000000000000L - 5);
      else if (t == typeof(bool)) f.SetValue(d, k % 2 == 0);
      else if (t == typeof(string)) f.SetValue(d, "텍스트 " + k.ToString(System.Globalization.CultureInfo.InvariantCulture));
      else if (t == typeof(int[])) {
        var v = new int[20];
        for (int j = 0; j < 20; j++) v[j] = k * 10 + j;
        f.SetValue(d, v);
      } else if (t == typeof(List<int>)) {
        var v = new int[k % 7 + (emptyLists ? 0 : 1)];
        for (int j = 0; j < v.Length; j++) v[j] = k * 100 + j - 3;
        f.SetValue(d, new List<int>(v));
      } else if (t == typeof(List<float>)) {
        var v = new float[k % 5 + 1];
        for (int j = 0; j < v.Length; j++) v[j] = j * 0.25f + k + 0.5f;
        f.SetValue(d, new List<float>(v));
      } else {
        throw new Exception("no sample value for " + t);
      }
      k++;
    }
    return d;
  }

  static string Kind(Type t) {
    if (t == typeof(bool)) return "Boolean";
    if (t == typeof(int)) return "Int32";
    if (t == typeof(long)) return "Int64";
    if (t == typeof(float)) return "Single";
    if (t == typeof(string)) return "String";
    if (t == typeof(List<int>)) return "List<Int32>";
    if (t == typeof(List<float>)) return "List<Single>";
    if (t.IsArray) return Kind(t.GetElementType()) + "[]";
    throw new Exception("no canonical form for " + t);
  }

  static string Element(object v) {
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is float) return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("X8");
    if (v is string) {
      var sb = new StringBuilder("s:");
      foreach (byte b in Encoding.UTF8.GetBytes((string)v)) sb.Append(b.ToString("x2"));
      return sb.ToString();
    }
    return Convert.ToString(v, System.Globalization.CultureInfo.InvariantCulture);
  }

  static string Value(object v) {
    if (v == null) return "null";
    if (v is string || !(v is System.Collections.IEnumerable)) return Element(v);
    var items = ((System.Collections.IEnumerable)v).Cast<object>().ToList();
    var sb = new StringBuilder("[" + items.Count + "]");
    foreach (var e in items) sb.Append(" ").Append(Element(e));
    return sb.ToString();
  }

  public static string Dump(object o) {
    var sb = new StringBuilder("class " + o.GetType().Name + "\n");
    foreach (var f in Fields(o.GetType())) {
      sb.Append(f.Name).Append(' ').Append(Kind(f.FieldType)).Append(' ').Append(Value(f.GetValue(o))).Append('\n');
    }
    return sb.ToString();
  }

  public static int Main(string[] args) {
    try {
      var bf = new BinaryFormatter();
      switch (args.Length > 1 ? args[0] : "") {
        case "write":
        case "write-full":
          using (var fs = File.Create(args[1])) bf.Serialize(fs, Sample(args[0] == "write"));
          return 0;
        case "read":
          using (var fs = File.OpenRead(args[1])) {
            var o = bf.Deserialize(fs);
            var outp = Console.OpenStandardOutput();
            var text = Encoding.UTF8.GetBytes(Dump(o));
            outp.Write(text, 0, text.Length);
            outp.Flush();
          }
          return 0;
        default:
          Console.Error.WriteLine("usage: DataPeer write|write-full|read FILE");
          return 2;
      }
    } catch (Exception e) {
      Console.Error.WriteLine("DataPeer: " + e);
      return 1;
    }
  }
}
