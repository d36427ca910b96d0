-- The receipt of the demo registration's first payment.
-- param: SBM-2612-31001
select '2612310001' as "txtNoKwitansi", 'Ahmad Sanusi' as "txtNamaPasien", 'Ahmad Sanusi' as "txtTerimaDari",
       b.keteranganlainnya as "txtKeterangan", '# TUJUH RATUS LIMA PULUH RIBU  RUPIAH #' as "txtTerbilang",
       'Jumlah : Rp. ' || to_char(b.totaldibayar, 'FM999,999,999,990.00') as "txtJumlah",
       'Ruang Melati' as "txtRuangan", '2612310001' as "txtNoRegistrasi", '00031001' as "txtNoCM",
       'Talunjaya, ' || to_char(b.tglsbm, 'DD') || ' Des ' || to_char(b.tglsbm, 'YYYY') as "txtTempatTanggal",
       e.namalengkap as "txtKasir"
from strukbuktipenerimaan_t b, pegawai_m e
where b.nosbm = ? and e.id = b.objectpegawaipenerimafk
